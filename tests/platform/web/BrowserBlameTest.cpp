// When the real browser falls behind, the page that floods it now is closed, and no other.
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserBlameTest : public BrowserWebViewTest {};

// Errors thrown while the page handles its errors, each reported: a burst of a thousand, then a pause, again and
// again, so that the page stays within its budget and floods only now and then.
const std::string burstingScript =
    "<script>const line = 'x'.repeat(200); addEventListener('error', () => { throw new Error(line); });"
    "const burst = () => { let left = 1000; const step = () => {"
    " for (let i = 0; i < 100; ++i) setTimeout(() => { throw line; }, 0); left -= 100;"
    " setTimeout(left > 0 ? step : () => setTimeout(burst, 5000), 50); }; step(); };"
    "function flood() { burst(); return 'flooding'; }"
    "function once() { let left = 1000; const step = () => {"
    " for (let i = 0; i < 100; ++i) setTimeout(() => { throw line; }, 0);"
    " if ((left -= 100) > 0) setTimeout(step, 50); else setTimeout(() => Echo('done'), 200); }; step(); }"
    "</script>";

// A browser slow to answer the question it answers at once (a stand-in holds its answers back for a while) has the
// page that floods it now closed, with the page's line; a page that sent as much a moment before, and a quiet
// page, stay open however long the browser stays slow. A command of another kind left long unanswered (the list
// of targets asked on a busy machine) is no lateness: a page flooding now beside it stays open.
TEST_F(BrowserBlameTest, OnlyThePageFloodingNowIsBlamedWhenTheBrowserIsLate) {
    const struct {
        std::string name;
        std::string method;
        bool blamed;
    } cases[] = {
        {"its answers to the question it answers at once held back", "Browser.getVersion", true},
        {"a command of another kind long unanswered", "Target.getTargets", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::TempHome folder;
        const std::string gate = (folder.home() / "slow").string();
        testsupport::ScopedEnvironment environment;
        environment.set("QUORVENT_TEST_SLOW_GATE", gate);
        environment.set("QUORVENT_TEST_SLOW_METHOD", entry.method);
        environment.set("QUORVENT_TEST_SLOW_SECONDS", "10");
        ScopedBrowserCommand relay(QUORVENT_TEST_DATA "/web/slow-answers-browser.py");
        testsupport::RecordingDiagnostics diagnostics;
        MainLoop loop;
        LoopbackHttpServer ownServer(loop);
        ownServer.route("/quiet.html", page("quiet"));
        ownServer.route("/earlier.html", page(burstingScript));
        ownServer.route("/flooding.html", page(burstingScript));
        ViewProbe quiet(loop);
        open(quiet, ownServer.url("/quiet.html"), loop);
        ViewProbe earlier(loop);
        open(earlier, ownServer.url("/earlier.html"), loop);
        ViewProbe flooding(loop);
        open(flooding, ownServer.url("/flooding.html"), loop);
        // As much as the flooding page sends, a moment before the browser is slow.
        earlier.view->loadURL("javascript:once()");
        ASSERT_TRUE(waitFor(loop, [&] { return !earlier.answers.empty() || !earlier.errors.empty(); }));
        std::ofstream{gate};
        if (entry.method == "Target.getTargets") {
            quiet.browser()->send(entry.method, nlohmann::json::object(), {}, nullptr, [](const DevToolsMessage&) {});
        }
        ASSERT_TRUE(waitFor(loop, [&] { return std::filesystem::exists(gate + ".held"); }));
        flooding.view->loadURL("javascript:flood()");
        ASSERT_TRUE(waitFor(loop, [&] { return std::filesystem::exists(gate + ".released"); }));
        if (entry.blamed) {
            ASSERT_TRUE(waitFor(loop, [&] { return !flooding.errors.empty(); }));
            EXPECT_EQ(flooding.errors.front().text(), "the page flooded the web browser");
            EXPECT_EQ(diagnostics.count("warning", fmt::format("the page \"{}\" made the web browser send more than "
                                                               "it can take and was closed",
                                                               ownServer.url("/flooding.html"))),
                      1u);
        } else {
            EXPECT_EQ(echo(flooding, "'flooding'", loop), "flooding");
        }
        EXPECT_EQ(diagnostics.count("warning", "made the web browser send more than it can take"),
                  entry.blamed ? 1u : 0u);
        EXPECT_EQ(echo(earlier, "'earlier'", loop), "earlier");
        EXPECT_EQ(echo(quiet, "'quiet'", loop), "quiet");
        EXPECT_TRUE(earlier.errors.empty() && quiet.errors.empty());
    }
}

} // namespace
} // namespace platform::web::browsertest
