// The real program on the sample game whose barrels' page is one a teacher builds by hand: it draws with its own
// shaders in WebGL and reads its pixels back, runs a WebAssembly module it fetches from its folder, then asks a
// quiz of dialogs, which the player answers with Enter, Escape and Backspace; the page reports what it found
// through the game's keyword road when the player presses its "Continue", and the game goes on to its end.
#include "support/GameProcess.h"
#include "support/PagePlays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The colour the page's shader fills its canvas with: (0.2, 0.6, 0.4) in bytes.
constexpr std::uint32_t shaderColour = 0x339966;

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A module of one function, times(a, b) = a * b, as a teacher's tool writes it.
constexpr char timesBytes[] =
    "\0asm\1\0\0\0"                       // magic and version
    "\1\7\1\x60\2\x7f\x7f\1\x7f"          // a type: (i32, i32) -> i32
    "\3\2\1\0"                            // one function of that type
    "\7\x09\1\5times\0\0"                 // exported as "times"
    "\x0a\x09\1\7\0\x20\0\x20\1\x6c\x0b"; // its body: local 0 * local 1
const std::string timesModule(timesBytes, sizeof timesBytes - 1);

// The barrels' page: a canvas its shader fills and reads back, the module's product, and "Start", which asks the
// quiz; the answers as the player gives them in the play below decide the page's success.
const char* const teacherPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Cellar quiz</title>
<link rel="stylesheet" href="pages.css">
<script src="pages.js"></script>
<script>
  let drawn = 'none', product = 0, answers = [];
  function draw() {
    const gl = document.getElementById('canvas').getContext('webgl');
    if (!gl) return 'no context';
    const shader = (type, source) => {
      const made = gl.createShader(type);
      gl.shaderSource(made, source);
      gl.compileShader(made);
      return made;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'attribute vec2 at; void main() { gl_Position = vec4(at, 0.0, 1.0); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; void main() { gl_FragColor = vec4(0.2, 0.6, 0.4, 1.0); }'));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return 'not linked';
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    const pixel = new Uint8Array(4);
    gl.readPixels(32, 32, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    return Array.from(pixel).join(',');
  }
  function quiz() {
    alert('Welcome to the cellar quiz.');
    answers.push(confirm('Is a barrel round?'));
    answers.push(confirm('Is the lamp blue?'));
    answers.push(prompt('How many barrels are there?', '34'));
    answers.push(prompt('Your name?', 'Ann'));
    alert('Thank you!');
    const told = document.getElementById('told');
    told.textContent = [drawn, product, ...answers].join(' ');
    const button = document.getElementById('continue');
    button.disabled = false;
    button.focus();
  }
  closeOnContinue(() => ({
    success: String(drawn === '51,153,102,255' && product === 42 &&
                    answers.map(String).join('|') === 'true|false|3|null'),
    score: '3' }));
  addEventListener('DOMContentLoaded', () => {
    drawn = draw();
    const ready = WebAssembly.instantiateStreaming(fetch('game/times.wasm')).then(({ instance }) => {
      product = instance.exports.times(6, 7);
      document.getElementById('told').textContent = drawn + ' ' + product;
    });
    // The quiz once the module has run, after the click that starts it.
    document.getElementById('start').addEventListener('click', () => ready.then(quiz));
  });
</script>
</head><body><main><h1>Cellar quiz</h1>
<canvas id="canvas" width="64" height="64" style="width: 240px; height: 160px"></canvas>
<p id="told">Loading.</p>
<button id="start">Start</button> <button id="continue" disabled>Continue</button>
</main></body></html>
)";

// The whole play with the barrels' page above: started, its quiz answered by keys, each once its dialog shows,
// then continued, and the play goes on as the sample's.
std::string playScript() {
    std::string script = fileText(fs::path(QUORVENT_TEST_DATA) / "game" / "whole-play.txt");
    const std::string chosen = "57300ms page_press barrels-3\n";
    const auto choice = script.find(chosen);
    const std::string shown = "55300ms page_wait\n";
    const auto at = script.find(shown);
    if (choice == std::string::npos || at == std::string::npos) {
        return {};
    }
    script.erase(choice, chosen.size());
    script.insert(at + shown.size(), R"(55400ms page_press start
55500ms dialog_wait
55600ms key_down ENTER
55650ms key_up ENTER
55700ms dialog_wait
55800ms key_down ENTER
55850ms key_up ENTER
55900ms dialog_wait
56000ms key_down ESCAPE
56050ms key_up ESCAPE
56100ms dialog_wait
56110ms key_down BACKSPACE
56120ms key_up BACKSPACE
56130ms key_down ENTER
56140ms key_up ENTER
56150ms dialog_wait
56160ms key_down ESCAPE
56170ms key_up ESCAPE
56180ms dialog_wait
56190ms key_down ESCAPE
56200ms key_up ESCAPE
)");
    return script;
}

class TeacherPagePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (testsupport::withoutWebPages()) {
            GTEST_SKIP() << "no web browser";
        }
        fs::copy(QUORVENT_CONTENT, content, fs::copy_options::recursive);
        write(content / "pages" / "minigame.html", teacherPage);
        write(content / "pages" / "game" / "times.wasm", timesModule);
        const std::string script = playScript();
        ASSERT_FALSE(script.empty());
        write(home.home() / "play.txt", script);
    }

    // Plays the game through, headless or in a window, and checks that the page found what it asked for and
    // that the game heard it.
    void playThrough(bool headless) {
        const fs::path running = home.home() / "run";
        const auto played = testsupport::playedThrough(home.home() / "play.txt", content, running, headless);
        auto& game = *played;
        EXPECT_FALSE(game.shows("answered unseen")) << game.log();
        EXPECT_TRUE(game.logs("verbose", "MiniGame returned \"true\" as success parameter")) << game.log();
        if (!headless) {
            return;
        }
        // The page as the browser drew it when the player started the quiz: its canvas shows the shader's colour.
        EXPECT_TRUE(testsupport::pictureShows(running / "page-2-minigame.png", shaderColour, 20000))
            << "the page's canvas is not drawn";
    }

    testsupport::PlayHome home;
    fs::path content = home.home() / "content";
};

TEST_F(TeacherPagePlayTest, ATeachersPageDrawsRunsItsModuleAndTakesItsQuizInTheHeadlessGame) {
    playThrough(true);
}

TEST_F(TeacherPagePlayTest, ATeachersPageDrawsRunsItsModuleAndTakesItsQuizInTheWindowedGame) {
    playThrough(false);
}

} // namespace
