// The real program on the sample game whose barrels' page is made as today's tools make pages: module scripts that
// import one another and load a part on demand, its questions read with fetch from its folder and a worker of its
// folder, which counts them again; the page then shows its result, which the game hears when it closes.
#include "platform/media/StageWebView.h"
#include "support/GameProcess.h"
#include "support/PagePlays.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int questions = 200;
// The result's colour on the page, once every question was read and the worker agrees.
constexpr std::uint32_t readColour = 0x20A040;

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The barrels' page, whose "Count" reads the questions and asks the worker, then shows the result, with the choice
// and the "Continue" of the sample's page.
void writeModulePages(const fs::path& pages) {
    write(pages / "minigame.html", R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Count the barrels</title>
<link rel="stylesheet" href="pages.css">
<script type="module" src="game/main.js"></script>
</head><body><main><h1>Count the barrels</h1><button id="count">Count</button></main></body></html>
)");
    write(pages / "game" / "sum.js",
          "export const sum = (answers) => answers.reduce((all, answer) => all + answer.value, 0);\n");
    write(pages / "game" / "told.js", "export const told = (read, sum) => `read=${read}&sum=${sum}`;\n");
    write(pages / "game" / "worker.js",
          "import { sum } from './sum.js';\n"
          "onmessage = (event) => postMessage(sum(event.data));\n");
    write(pages / "game" / "main.js", fmt::format(R"(import {{ sum }} from './sum.js';
document.getElementById('count').addEventListener('click', async () => {{
  const {{ told }} = await import('./told.js');
  const answers = await Promise.all(Array.from({{length: {}}}, (_, i) =>
    fetch(`questions/q${{i}}.json`).then((answer) => answer.json())));
  const worker = new Worker(new URL('worker.js', import.meta.url), {{type: 'module'}});
  const counted = await new Promise((resolve) => {{
    worker.onmessage = (event) => resolve(event.data);
    worker.postMessage(answers);
  }});
  location.href = 'result.html?' + told(answers.length, sum(answers)) + '&counted=' + counted;
}});
)",
                                                  questions));
    for (int index = 0; index < questions; ++index) {
        write(pages / "questions" / fmt::format("q{}.json", index), fmt::format(R"({{"value": {}}})", index));
    }
    write(pages / "result.html", fmt::format(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Count the barrels</title>
<link rel="stylesheet" href="pages.css">
<script src="pages.js"></script>
<script>
  const read = query('read') === '{0}' && query('sum') === '{1}' && query('counted') === '{1}';
  let counted = 0;
  closeOnContinue(() => ({{ success: String(read && counted === 3), score: String(counted) }}));
  addEventListener('DOMContentLoaded', () => {{
    const result = document.getElementById('result');
    result.textContent = read ? 'All {0} questions read, and the worker agrees.' : 'The questions were not read.';
    result.style.background = read ? '#{2:06X}' : '#C02020';
    document.getElementById('barrels-3').addEventListener('click', () => {{
      counted = 3;
      document.getElementById('continue').disabled = false;
    }});
  }});
</script>
</head><body><main><h1>Count the barrels</h1>
<p id="result" style="padding: 24px"></p>
<p class="answers"><button class="answer" id="barrels-3">3</button></p>
<button id="continue" disabled>Continue</button>
</main></body></html>
)",
                                             questions, questions * (questions - 1) / 2, readColour));
}

// The whole play, the barrels' page counted first: once its result is shown, the play goes on as the sample's.
std::string playScript() {
    std::string script = fileText(fs::path(QUORVENT_TEST_DATA) / "game" / "whole-play.txt");
    const std::string shown = "55300ms page_wait\n";
    const auto at = script.find(shown);
    if (at == std::string::npos) {
        return {};
    }
    script.insert(at + shown.size(), "55400ms page_press count\n55500ms page_wait\n");
    return script;
}

class ModulePagePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::media::StageWebView::isSupported()) {
            if (std::getenv("QUORVENT_REQUIRE_WEB_PAGES") != nullptr) {
                FAIL() << "required, but there is no web browser";
            }
            GTEST_SKIP() << "no web browser";
        }
        environment.set("XDG_RUNTIME_DIR", home.home().string());
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("SDL_AUDIODRIVER", "dummy");
        // Text layout leaves fontconfig's process-long caches behind; they are no leak of the game.
        environment.set("ASAN_OPTIONS", "detect_leaks=0");
        fs::copy(QUORVENT_CONTENT, content, fs::copy_options::recursive);
        writeModulePages(content / "pages");
        const std::string script = playScript();
        ASSERT_FALSE(script.empty());
        write(home.home() / "play.txt", script);
    }

    // Plays the game through, headless or in a window, and checks that the page showed its result and that the game
    // heard it.
    void playThrough(bool headless) {
        const fs::path running = home.home() / "run";
        const auto played = testsupport::playedThrough(home.home() / "play.txt", content, running, headless);
        auto& game = *played;
        EXPECT_TRUE(game.logs("verbose", "MiniGame returned \"true\" as success parameter")) << game.log();
        if (!headless) {
            return;
        }
        // The result page as the browser drew it when the player chose, which a headless run pictures. (The stage's
        // own pictures are taken at times of the script, which a page's picture may come after on a busy machine.)
        EXPECT_TRUE(testsupport::pictureShows(running / "page-3-result.png", readColour, 20000))
            << "the page does not show its result";
    }

    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    fs::path content = home.home() / "content";
};

TEST_F(ModulePagePlayTest, AModulePageRunsInTheHeadlessGameAndItsResultShows) {
    playThrough(true);
}

TEST_F(ModulePagePlayTest, AModulePageRunsInTheWindowedGameAndItsResultShows) {
    playThrough(false);
}

} // namespace
