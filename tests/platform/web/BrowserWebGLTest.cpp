// WebGL in the real browser: what pages get on the browser's private display and headless, drawn over the stage, and
// the lines about what they are refused or lose.
#include "platform/ecma/FormatText.h"
#include "platform/net/MaskedAddress.h"
#include "platform/web/PageWebGL.h"
#include "support/BrowserViews.h"
#include "support/ScopedDisplayServer.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserWebGLTest : public BrowserWebViewTest {};

// Two canvases side by side, 100 pixels each: the first drawn by a WebGL shader in magenta, the second by a
// WebGL2 one (GLSL ES 3.00) in green, each a triangle that covers it. `drawn` tells each context's version.
const std::string drawingPage = R"(<style>body { margin: 0; background: #ffffff; } canvas { float: left; }</style>
<canvas id='one' width='100' height='100'></canvas><canvas id='two' width='100' height='100'></canvas><script>
function paint(id, kind, header, vertex, fragment) {
  const gl = document.getElementById(id).getContext(kind);
  if (!gl) return kind + ' none';
  const program = gl.createProgram();
  for (const [type, source] of [[gl.VERTEX_SHADER, vertex], [gl.FRAGMENT_SHADER, fragment]]) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, header + source);
    gl.compileShader(shader);
    gl.attachShader(program, shader);
  }
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return kind + ' ' + gl.getProgramInfoLog(program);
  gl.useProgram(program);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  return gl.getParameter(gl.VERSION).split(' ').slice(0, 2).join(' ');
}
const drawn = [
  paint('one', 'webgl', '', 'attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }',
        'precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }'),
  paint('two', 'webgl2', '#version 300 es\n', 'in vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }',
        'precision mediump float; out vec4 colour; void main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }')];
</script>)";

// Every page gets WebGL and WebGL2, drawn in software, and what they draw shows over the stage as what the rest of
// the page draws, on the browser's private display and headless alike; nothing is logged.
TEST_F(BrowserWebGLTest, APageGetsWebGLAndWebGL2AndWhatTheyDrawIsShown) {
    for (const bool onDisplay : {true, false}) {
        SCOPED_TRACE(onDisplay ? "on its display" : "headless");
        testsupport::RecordingDiagnostics diagnostics;
        const testsupport::ScopedDisplayServer server(onDisplay ? "Xvfb" : "");
        MainLoop loop;
        LoopbackHttpServer ownServer(loop);
        ownServer.route("/gl.html", page(drawingPage));
        StagePictures pictures(loop, 320, 200);
        ViewProbe probe(loop);
        probe.view->setStage(&pictures.stage());
        probe.view->setViewPort(geom::Rectangle(20, 10, 240, 120));
        open(probe, ownServer.url("/gl.html"), loop);
        EXPECT_EQ(probe.browser()->display().expired(), !onDisplay);
        EXPECT_EQ(echo(probe, "drawn.join()", loop), "WebGL 1.0,WebGL 2.0");
        EXPECT_TRUE(pictures.shownOverStage(70, 60, 0xFFFF00FFu));
        EXPECT_TRUE(pictures.shownOverStage(170, 60, 0xFF00FF00u));
        EXPECT_EQ(pictures.frame(250, 60), 0xFFFFFFFFu);
        probe.view->dispose();
        EXPECT_EQ(diagnostics.count("warning", "WebGL"), 0u) << diagnostics.lines.front().text;
    }
}

// A WebGL context the browser refuses (a canvas that already holds a 2D context gets none) and one the browser takes
// from the page (past its count of live contexts, the oldest) are each written once, naming the page, however often
// the page asks again or loses another; a context the page lets go of itself, as libraries do with the one they try
// first, is no loss.
TEST_F(BrowserWebGLTest, WhatAPageIsRefusedOrLosesOfWebGLIsWrittenOnceNamingThePage) {
    testsupport::RecordingDiagnostics diagnostics;
    server.route("/refused.html",
                 page("<canvas id='flat'></canvas><script>"
                      "const flat = document.getElementById('flat'); flat.getContext('2d');"
                      "const asked = [1, 2, 3].map(() => flat.getContext('webgl2'));"
                      "let lost = 0; const tried = document.createElement('canvas').getContext('webgl');"
                      "tried.canvas.addEventListener('webglcontextlost', () => lost++);"
                      "tried.getExtension('WEBGL_lose_context').loseContext();"
                      "const live = []; const makeMany = (count) => { for (let i = 0; i < count; ++i) {"
                      " const gl = document.createElement('canvas').getContext('webgl');"
                      " gl.canvas.addEventListener('webglcontextlost', () => lost++); live.push(gl); } };</script>"));
    ViewProbe probe(*s_loop);
    probe.view->setViewPort(geom::Rectangle(0, 0, 200, 100));
    const std::string url = server.url("/refused.html");
    open(probe, url);
    EXPECT_EQ(echo(probe, "asked.map((context) => context === null).join()"), "true,true,true");
    // The browser tells of a lost context after the call.
    ASSERT_TRUE(waitFor([&] { return echo(probe, "lost") == "1"; }));
    roundTrips(*probe.browser(), *s_loop);
    EXPECT_EQ(diagnostics.count("warning", "lost its WebGL context"), 0u);
    echo(probe, "makeMany(40), 'made'");
    ASSERT_TRUE(waitFor([&] { return std::stoi(echo(probe, "lost")) >= 3; }));
    EXPECT_EQ(echo(probe, "flat.getContext('webgl2') === null"), "true");
    roundTrips(*probe.browser(), *s_loop);
    const std::string named = ecma::inQuotes(net::maskedAddress(url));
    EXPECT_EQ(
        diagnostics.count("warning", "the page " + named + " was refused the WebGL context it asked for (\"webgl2\")"),
        1u);
    EXPECT_EQ(diagnostics.count("warning", "the page " + named + " lost its WebGL context (\"webgl\")"), 1u);
    EXPECT_EQ(diagnostics.count("warning", "WebGL"), 2u);
    probe.view->dispose();
}

// Only the reports the page's script makes are written; anything else a page sends through the binding is not.
TEST(PageWebGLTest, OnlyTheScriptsOwnReportsMakeALine) {
    EXPECT_EQ(PageWebGL::line("refused experimental-webgl", "https://a.test/p.html"),
              "the page \"https://a.test/p.html\" was refused the WebGL context it asked for (\"experimental-webgl\")");
    EXPECT_EQ(PageWebGL::line("lost webgl2", "https://a.test/"),
              "the page \"https://a.test/\" lost its WebGL context (\"webgl2\")");
    for (const std::string& report :
         std::vector<std::string>{"", "refused", "refused ", "lost 2d", "refused webgl ", "opened webgl",
                                  "refused webgl\nsecond line", std::string(1 << 16, 'x')}) {
        EXPECT_EQ(PageWebGL::line(report, "https://a.test/"), std::nullopt) << report.substr(0, 20);
    }
}

} // namespace
} // namespace platform::web::browsertest
