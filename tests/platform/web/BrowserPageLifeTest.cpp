// Pages in the real browser that stop answering, close themselves or flood the browser are closed alone.
#include "support/BrowserViews.h"
#include "support/ScopedMessageShare.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserPageLifeTest : public BrowserWebViewTest {};

// A page whose script never lets go, before or after it has drawn, or that opens dialogs without end, is
// closed alone with a line naming it: the view fails as for a page lost, and the browser and another page live
// on.
TEST_F(BrowserPageLifeTest, APageThatStopsAnsweringIsClosedAloneWithALine) {
    const struct {
        std::string name;
        std::string script;
        // A run of dialogs is a run of messages too: whichever limit it meets first closes it.
        bool mayFlood = false;
    } cases[] = {
        {"at its content", "addEventListener('DOMContentLoaded', () => { for (;;) {} });"},
        {"once drawn",
         "requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => { for (;;) {} }, 300)));"},
        {"in dialogs", "addEventListener('load', () => { for (;;) alert('again'); });", true},
    };
    server.route("/other.html", page("other"));
    ViewProbe other(*s_loop);
    open(other, server.url("/other.html"));
    const pid_t browser = other.browser()->pid();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::RecordingDiagnostics diagnostics;
        server.route("/stuck.html", page("<script>" + entry.script + "</script>"));
        auto limit = std::make_unique<testsupport::ScopedPageWatchLimit>(std::chrono::milliseconds(1500));
        ViewProbe stuck(*s_loop);
        stuck.view->loadURL(server.url("/stuck.html#token=abc"));
        ASSERT_TRUE(waitFor([&] { return !stuck.errors.empty(); }));
        limit.reset();
        EXPECT_EQ(stuck.errors.front().errorID(), WebViewClient::pageLost);
        const std::string masked = server.url("/stuck.html#token=***");
        const bool flooded = entry.mayFlood && stuck.errors.front().text() == "the page flooded the web browser";
        if (!flooded) {
            EXPECT_EQ(stuck.errors.front().text(), "the page stopped answering");
        }
        const std::string line =
            flooded
                ? fmt::format("the page \"{}\" made the web browser send more than it can take and was closed", masked)
                : fmt::format("the page \"{}\" did not answer within 1.5 s and was closed", masked);
        EXPECT_EQ(diagnostics.count("warning", line), 1u);
        EXPECT_EQ(echo(other, "'still here'"), "still here");
        ASSERT_TRUE(other.errors.empty()) << other.errors.front().text();
        ASSERT_NE(other.browser(), nullptr);
        EXPECT_EQ(other.browser()->pid(), browser);
        // Its next address opens it again.
        stuck.errors.clear();
        open(stuck, server.url("/other.html"));
        EXPECT_EQ(echo(stuck, "'back'"), "back");
    }
}

// A page that asks to close itself, crashes or is closed by someone else ends its view with the page lost and a
// line naming the page, and the view's next address opens it again. A frame closes only itself, which is
// nothing: a same-origin frame's top.close() is the page's own call.
TEST_F(BrowserPageLifeTest, APageThatClosesItselfOrIsLostEndsItsViewWithALine) {
    const auto crash = [](ViewProbe& probe, const std::string& target) {
        probe.browser()->send("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, {}, nullptr,
                              [&probe](const DevToolsMessage& answer) {
                                  probe.browser()->send("Page.crash", nlohmann::json::object(),
                                                        DevToolsMessage::textOf(answer.result, "sessionId"));
                              });
    };
    const struct {
        std::string name;
        std::function<void(ViewProbe&, const std::string& target)> act;
        std::string error;
        std::string line;
    } cases[] = {
        {"its Continue calls window.close()",
         [](ViewProbe& probe, const std::string&) { press(probe, *s_loop, "continue"); }, "the page closed itself",
         "asked to close itself and was closed"},
        {"a frame of its own calls top.close()",
         [](ViewProbe& probe, const std::string&) { probe.view->loadURL("javascript:frames[0].eval('top.close()')"); },
         "the page closed itself", "asked to close itself and was closed"},
        {"it crashes", crash, "the page crashed", "crashed and was closed"},
        {"it is closed from outside",
         [](ViewProbe& probe, const std::string& target) {
             probe.browser()->send("Target.closeTarget", {{"targetId", target}});
         },
         "the page was closed", "was closed by the browser"},
    };
    server.route("/closing.html", page("<style>button { display: block; width: 100px; height: 40px; }</style>"
                                       "<button id='continue' onclick='window.close()'>Continue</button>"
                                       "<iframe srcdoc='<p>frame</p>'></iframe>"));
    server.route("/other.html", page("other"));
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::RecordingDiagnostics diagnostics;
        ViewProbe probe(*s_loop);
        open(probe, server.url("/closing.html#token=abc"));
        // The frame's own close leaves the page as it is.
        probe.view->loadURL("javascript:frames[0].close()");
        EXPECT_EQ(echo(probe, "'still here'"), "still here");
        ASSERT_TRUE(probe.errors.empty());
        const std::weak_ptr<Browser> browser = probe.browser();
        entry.act(probe, targetAt(*probe.browser(), *s_loop, server.url("/closing.html")));
        ASSERT_TRUE(waitFor([&] { return !probe.errors.empty(); }));
        EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::pageLost);
        EXPECT_EQ(probe.errors.front().text(), entry.error);
        EXPECT_EQ(diagnostics.count(
                      "warning", fmt::format("the page \"{}\" {}", server.url("/closing.html#token=***"), entry.line)),
                  1u);
        // Gone with its browser, which the view let go.
        EXPECT_TRUE(waitFor([&] { return browser.expired(); }));
        probe.errors.clear();
        open(probe, server.url("/other.html"));
        EXPECT_EQ(echo(probe, "'back'"), "back");
        EXPECT_TRUE(probe.errors.empty());
    }
}

// A page that asks for refused addresses without end leaves the first few lines, then their count, naming it,
// once another page comes or it closes: a later page's refusals are written in full again.
TEST_F(BrowserPageLifeTest, APagesRefusalsLeaveABoundedNumberOfLines) {
    testsupport::RecordingDiagnostics diagnostics;
    ApplicationFolders folders;
    auto& [application, elsewhere] = folders;
    const std::string outside = "file://" + (elsewhere.home() / "picture.png").string();
    ViewProbe probe(*s_loop);
    const std::string pages[] = {"first.html", "second.html"};
    for (std::size_t index = 0; index < std::size(pages); ++index) {
        std::ofstream(application.home() / pages[index])
            << echoScript << "<script>let failed = 0; for (let i = 0; i < 40; ++i) { const image = new Image(); "
            << "image.onerror = () => { if (++failed === 40) Echo('refused'); }; image.src = '" << outside
            << "?' + i; }</script>";
        const std::size_t answers = probe.answers.size();
        open(probe, "file://" + (application.home() / pages[index]).string());
        ASSERT_TRUE(waitFor([&] { return probe.answers.size() > answers; }));
        EXPECT_EQ(diagnostics.count("warning", "which is refused"), (index + 1) * RefusalLog::shownLines);
    }
    probe.view->dispose();
    for (const auto& name : pages) {
        EXPECT_EQ(diagnostics.count("warning",
                                    fmt::format("{} more requests of the page \"file://{}\" were refused",
                                                40 - RefusalLog::shownLines, (application.home() / name).string())),
                  1u)
            << name;
    }
}

// A page that floods its console or its uncaught errors without end holds up no other page's answers, and a page
// that truly stops answering beside it is still closed.
TEST_F(BrowserPageLifeTest, AConsoleFloodHoldsUpNoOtherPageAndAStuckPageIsStillClosed) {
    testsupport::RecordingDiagnostics diagnostics;
    server.route("/other.html", page("other"));
    server.route("/flood.html", page("<script>const line = 'x'.repeat(200);"
                                     "const burst = () => { for (let i = 0; i < 20000; ++i) console.error(line);"
                                     " setTimeout(burst, 0); };"
                                     "addEventListener('load', () => setTimeout(burst, 0));</script>"));
    server.route("/errors.html", page("<script>const line = 'x'.repeat(200);"
                                      "const burst = () => { for (let i = 0; i < 20000; ++i) {"
                                      " Promise.reject(new Error(line)); setTimeout(() => { throw line; }, 0); }"
                                      " setTimeout(burst, 0); };"
                                      "addEventListener('load', () => setTimeout(burst, 0));</script>"));
    server.route("/stuck.html", page("<script>addEventListener('load', () => setTimeout(() => { for (;;) {} }, 0));"
                                     "</script>"));
    ViewProbe other(*s_loop);
    open(other, server.url("/other.html"));
    ViewProbe flood(*s_loop);
    open(flood, server.url("/flood.html"));
    ViewProbe errors(*s_loop);
    open(errors, server.url("/errors.html"));
    ViewProbe stuck(*s_loop);
    open(stuck, server.url("/stuck.html"));
    {
        // Short, so that the stuck page is judged soon; the other page's answers below have the usual limit.
        testsupport::ScopedPageWatchLimit limit(std::chrono::milliseconds(1500));
        ASSERT_TRUE(waitFor([&] { return !stuck.errors.empty() || !other.errors.empty(); }));
    }
    ASSERT_FALSE(stuck.errors.empty()) << "the other page failed first: " << other.errors.front().text();
    EXPECT_EQ(stuck.errors.front().text(), "the page stopped answering");
    for (int round = 0; round < 20; ++round) {
        const std::string said = "round " + std::to_string(round);
        ASSERT_EQ(echo(other, "'" + said + "'"), said)
            << (other.errors.empty() ? std::string("no error") : other.errors.front().text());
    }
    EXPECT_TRUE(other.errors.empty()) << other.errors.front().text();
}

// A page that makes the browser send a flood of any kind, or holds more workers or frames than a page may, is closed
// alone with its line, before the browser falls behind past its limit: the tracker's page and another page beside it
// keep answering, their browsers untouched. History changes count for the whole page, whatever route they take: frames
// changing theirs, the browser's function called through the prototype or from another document, steps through it (even
// to nowhere, which the browser counts all the same), fragments set, also by sandboxed frames that the guard cannot
// count. The workers a page makes count against it, and so do the messages of theirs; so do the frames it holds. A
// worker that makes workers without end makes none past their allowance, and floods nothing. A page that asks the
// game's keyword without end, through the hook or its location, floods nothing: the browser lets a document change its
// location only so often, and the hook is out of its reach.
TEST_F(BrowserPageLifeTest, AFloodingPageIsClosedAloneWithALine) {
    const std::string line = "const line = 'x'.repeat(200);";
    // Made by the page's one worker, each ended once it runs, and the next made: what the page sends is its
    // worker's.
    const std::string workerMaking =
        "const source = URL.createObjectURL(new Blob(['postMessage(0)']));"
        "const more = () => { const worker = new Worker(source);"
        " worker.onmessage = () => { worker.terminate(); more(); }; };"
        "for (let i = 0; i < 16; ++i) more();";
    const struct {
        std::string name;
        std::string script;
        bool closed = true;
        // Reports of a page left open that the test waits for.
        std::size_t asked = 0;
    } cases[] = {
        {"history changes of its frames",
         "for (let i = 0; i < 50; ++i) { const frame = document.createElement('iframe');"
         " frame.src = '/pusher.html'; document.body.append(frame); }"},
        {"history changed through the prototype",
         "let n = 0; const push = History.prototype.pushState;"
         "setInterval(() => { for (let i = 0; i < 100; ++i) push.call(history, null, '', '?' + n++); }, 0);"},
        {"history changed through another document's function",
         "const frame = document.createElement('iframe'); document.body.append(frame);"
         "const replace = frame.contentWindow.History.prototype.replaceState; let n = 0;"
         "setInterval(() => { for (let i = 0; i < 100; ++i) replace.call(history, null, '', '?' + n++); }, 0);"},
        {"steps to nowhere in its history without end",
         "setInterval(() => { for (let i = 0; i < 10; ++i) history.forward(); }, 0);"},
        {"fragments set without end",
         "let n = 0; setInterval(() => { for (let i = 0; i < 100; ++i) location.hash = 'h' + n++; }, 0);"},
        {"errors thrown in its error handling",
         line + "addEventListener('error', () => { throw new Error(line); });"
                "onerror = () => { reportError(new Error(line)); };"
                "const burst = () => { for (let i = 0; i < 100; ++i) setTimeout(() => { throw line; }, 0);"
                " setTimeout(burst, 0); }; burst();"},
        {"requests of its own folder",
         "let n = 0; const ask = () => fetch('/data.txt?' + n++).then((answer) => answer.text()).finally(ask);"
         "for (let i = 0; i < 20; ++i) ask();"},
        {"workers made and ended by its worker, none past their allowance",
         "new Worker(URL.createObjectURL(new Blob([" + ecma::jsStringLiteral(workerMaking) +
             "]))); setInterval(() => Echo('open'), 300);",
         false, 10},
        {"workers kept alive",
         "const source = URL.createObjectURL(new Blob(['for (;;) {}']));"
         "setInterval(() => { for (let i = 0; i < 20; ++i) new Worker(source); }, 50);"},
        {"workers made without end, each writing and throwing",
         "const source = URL.createObjectURL(new Blob([\"const line = 'x'.repeat(200); console.log(line);"
         " throw new Error(line);\"]));"
         "const kept = []; setInterval(() => { for (let i = 0; i < 50; ++i) {"
         " kept.push(new Worker(source)); if (kept.length > 400) kept.shift(); } }, 10);"},
        {"frames added and removed",
         "setInterval(() => { const frame = document.createElement('iframe'); frame.src = '/data.txt';"
         " document.body.append(frame); setTimeout(() => frame.remove(), 20); }, 0);"},
        {"frames added without end",
         "setInterval(() => { const frame = document.createElement('iframe'); frame.src = '/data.txt';"
         " document.body.append(frame); }, 30);"},
        {"fragments set without end by sandboxed frames of other processes",
         "for (let i = 0; i < 4; ++i) { const f = document.createElement('iframe'); f.sandbox = 'allow-scripts';"
         " f.srcdoc = \"<script>let n = 0; setInterval(() => { location.hash = 'h' + n++; }, 0);<\\/script>\";"
         " document.body.append(f); }"},
        {"the game's keyword asked without end",
         "const hook = globalThis." + std::string(PageNavigation::binding) +
             ";"
             "const ask = () => { for (let i = 0; i < 50; ++i) { location.href = '?getGPSDataCallback';"
             " try { hook('?getGPSDataCallback'); } catch (error) {} } setTimeout(ask, 16); }; ask();",
         false, 100},
    };
    server.route("/pusher.html", page("<script>let n = 0; setInterval(() => history.pushState(null, '', '?' + n++), 0);"
                                      "</script>"));
    server.route("/data.txt", HttpResponse(200, "data", {{"Content-Type", "text/plain"}}));
    server.route("/other.html", page("other"));
    server.route("/tracker.html", page("tracker"));
    ViewProbe other(*s_loop);
    open(other, server.url("/other.html"));
    ViewProbe tracker(*s_loop);
    open(tracker, server.url("/tracker.html"));
    const pid_t browser = other.browser()->pid();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::RecordingDiagnostics diagnostics;
        // A flood sends as fast as its browser gets a processor, which on a machine shared with other work may be
        // below the whole budget (and then floods nothing): a flooding page has a tenth of it; a page meant to stay
        // open has it whole.
        const testsupport::ScopedMessageShare share(entry.closed ? 0.1 : 1);
        server.route("/flood.html", page("<script>addEventListener('load', () => {" + entry.script + "});</script>"));
        ViewProbe flood(*s_loop);
        flood.view->loadURL(server.url("/flood.html#token=abc"));
        ASSERT_TRUE(waitFor([&] {
            return !flood.errors.empty() || !other.errors.empty() || !tracker.errors.empty() ||
                   (entry.asked > 0 && flood.answers.size() >= entry.asked);
        }));
        // Named as it stands, its history changed or not, with what it may hold masked.
        const std::string closing = "made the web browser send more than it can take and was closed";
        const bool closed = !flood.errors.empty();
        ASSERT_EQ(closed, entry.closed) << (closed ? flood.errors.front().text() : std::string("the page is open"));
        if (closed) {
            EXPECT_EQ(flood.errors.front().errorID(), WebViewClient::pageLost);
            EXPECT_EQ(flood.errors.front().text(), "the page flooded the web browser");
            EXPECT_EQ(diagnostics.count("warning", closing), 1u);
            EXPECT_EQ(diagnostics.count("warning", fmt::format("the page \"{}", server.url("/flood.html"))), 1u);
            EXPECT_EQ(diagnostics.count("warning", "token=abc"), 0u);
        } else {
            EXPECT_EQ(diagnostics.count("warning", closing), 0u);
        }
        EXPECT_EQ(echo(tracker, "'tracker'"), "tracker");
        EXPECT_EQ(echo(other, "'other'"), "other");
        ASSERT_TRUE(other.errors.empty()) << other.errors.front().text();
        ASSERT_TRUE(tracker.errors.empty()) << tracker.errors.front().text();
        ASSERT_NE(other.browser(), nullptr);
        EXPECT_EQ(other.browser()->pid(), browser);
    }
}

} // namespace
} // namespace platform::web::browsertest
