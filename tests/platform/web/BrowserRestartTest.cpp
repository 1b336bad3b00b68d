// The real browser ended under its pages: its private display killed, or the browser itself; a temporary folder
// whose name is too long for the browser's socket.
#include "support/BrowserViews.h"
#include "support/LoopbackListener.h"
#include "support/ScopedDisplayServer.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

// Our children of that program name.
std::set<pid_t> childrenNamed(const std::string& name) {
    std::set<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream file(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        const auto open = text.find('(');
        if (close == std::string::npos || open == std::string::npos ||
            text.substr(open + 1, close - open - 1) != name) {
            continue;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == ::getpid()) {
            found.insert(std::stoi(pid));
        }
    }
    return found;
}

// Each test's browsers run under a command of their own, whose unexpected ends are counted apart from the others'.
class BrowserRestartTest : public BrowserWebViewTest {
protected:
    void SetUp() override {
        BrowserWebViewTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const auto link = folder.home() / "browser";
        std::filesystem::create_symlink(*BrowserProcess::findProgram(), link);
        command = std::make_unique<ScopedBrowserCommand>(link.string());
    }

    testsupport::TempHome folder;
    std::unique_ptr<ScopedBrowserCommand> command;
};

// The page comes back on a new display, its picture shown again, the view told of nothing: a line says what
// happened. Its browser ended either way.
TEST_F(BrowserRestartTest, APageWhoseDisplayOrBrowserIsKilledIsShownAgainInANewOne) {
    for (const bool killDisplay : {true, false}) {
        SCOPED_TRACE(killDisplay ? "display killed" : "browser killed");
        testsupport::RecordingDiagnostics diagnostics;
        const auto displaysBefore = childrenNamed("Xvfb");
        // A loop of its own has a browser of its own.
        MainLoop loop;
        LoopbackHttpServer ownServer(loop);
        ownServer.route("/page.html", page("<style>body { background: #123456; }</style><p>A page</p>"));
        StagePictures pictures(loop, 320, 200);
        ViewProbe probe(loop);
        probe.view->setStage(&pictures.stage());
        probe.view->setViewPort(geom::Rectangle(20, 10, 200, 120));
        probe.view->loadURL(ownServer.url("/page.html"));
        ASSERT_TRUE(pictures.shownOverStage(30, 20, 0xFF123456u));
        const pid_t browser = probe.browser()->pid();
        ASSERT_FALSE(probe.browser()->display().expired());
        std::vector<pid_t> displays;
        std::ranges::set_difference(childrenNamed("Xvfb"), displaysBefore, std::back_inserter(displays));
        ASSERT_EQ(displays.size(), 1u);
        const int loaded = probe.completes;
        ASSERT_EQ(::kill(killDisplay ? displays.front() : browser, SIGKILL), 0);
        ASSERT_TRUE(waitFor(loop, [&] { return probe.completes > loaded; }));
        EXPECT_NE(probe.browser()->pid(), browser);
        EXPECT_FALSE(probe.browser()->display().expired());
        EXPECT_EQ(pictures.until(30, 20, 0xFF123456u).back(), 0xFF123456u);
        EXPECT_EQ(echo(probe, "'back'", loop), "back");
        EXPECT_TRUE(probe.errors.empty());
        EXPECT_EQ(diagnostics.count("warning", "the web browser ended unexpectedly"), 1u);
        EXPECT_EQ(diagnostics.count("warning", "/page.html\" is opened again in a new web browser"), 1u);
        EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(browser); }));
        probe.view->dispose();
    }
}

// A browser that ends before the page's first document came opens it again at the address it was loading.
TEST_F(BrowserRestartTest, APageStillLoadingWhenItsBrowserEndsIsAskedForAgain) {
    testsupport::RecordingDiagnostics diagnostics;
    MainLoop loop;
    testsupport::LoopbackListener silent;
    std::vector<FileDescriptor> asked;
    const auto take = [&] {
        for (auto socket = silent.accept(); socket.valid(); socket = silent.accept()) {
            asked.push_back(std::move(socket));
        }
        return !asked.empty();
    };
    ViewProbe probe(loop);
    probe.view->loadURL(fmt::format("http://127.0.0.1:{}/slow.html", silent.port()));
    ASSERT_TRUE(waitFor(loop, take));
    const pid_t browser = probe.browser()->pid();
    const std::size_t before = asked.size();
    ASSERT_EQ(::kill(browser, SIGKILL), 0);
    EXPECT_TRUE(waitFor(loop, [&] { return take() && asked.size() > before; }));
    EXPECT_NE(probe.browser()->pid(), browser);
    EXPECT_TRUE(probe.errors.empty());
    EXPECT_EQ(diagnostics.count("warning", "/slow.html\" is opened again in a new web browser"), 1u);
    probe.view->dispose();
    EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(browser); }));
}

// A page whose browser keeps ending is opened again a few times, then lost with a line; the count is the page's
// own: a page beside it keeps its browser, and a new page opens as before.
TEST_F(BrowserRestartTest, APageWhoseBrowserKeepsEndingIsLostAloneAfterAFewRestarts) {
    testsupport::RecordingDiagnostics diagnostics;
    const testsupport::ScopedDisplayServer headless("");
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/page.html", page(""));
    ownServer.route("/beside.html", page(""));
    ViewProbe probe(loop);
    ViewProbe beside(loop);
    open(probe, ownServer.url("/page.html"), loop);
    open(beside, ownServer.url("/beside.html"), loop);
    const pid_t besideBrowser = beside.browser()->pid();
    int restarts = 0;
    while (probe.errors.empty() && restarts < 10) {
        const pid_t browser = probe.browser()->pid();
        const int loaded = probe.completes;
        ASSERT_EQ(::kill(browser, SIGKILL), 0);
        ASSERT_TRUE(waitFor(loop, [&] { return !probe.errors.empty() || probe.completes > loaded; }));
        restarts += probe.errors.empty() ? 1 : 0;
        if (probe.errors.empty()) {
            EXPECT_EQ(echo(probe, "'back'", loop), "back");
        }
    }
    EXPECT_EQ(restarts, 3);
    ASSERT_EQ(probe.errors.size(), 1u);
    EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::pageLost);
    EXPECT_EQ(diagnostics.count("error", "/page.html\" ended unexpectedly 4 times; the page is closed"), 1u);
    EXPECT_EQ(diagnostics.count("error", "no web view"), 0u);
    EXPECT_TRUE(StageWebView::isSupported());
    EXPECT_EQ(beside.browser()->pid(), besideBrowser);
    EXPECT_EQ(echo(beside, "'beside'", loop), "beside");
    EXPECT_TRUE(beside.errors.empty());
    // Given an address again, it is a new page with a budget of its own.
    const int loaded = probe.completes;
    probe.view->loadURL(ownServer.url("/page.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return probe.completes > loaded; }));
    ASSERT_EQ(::kill(probe.browser()->pid(), SIGKILL), 0);
    ASSERT_TRUE(waitFor(loop, [&] { return probe.errors.size() > 1 || probe.completes > loaded + 1; }));
    EXPECT_EQ(probe.errors.size(), 1u);
    EXPECT_EQ(echo(probe, "'again'", loop), "again");
}

// A browser killed before it first answered, the first of its command in the run, was ended from outside: it
// started, and its page is opened in a new one like that of a browser killed later.
TEST_F(BrowserRestartTest, ABrowserKilledBeforeItAnsweredIsStartedAgain) {
    testsupport::RecordingDiagnostics diagnostics;
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/page.html", page(""));
    ViewProbe probe(loop);
    probe.view->loadURL(ownServer.url("/page.html"));
    // Killed as soon as it is there: well before it could answer.
    ASSERT_TRUE(waitFor(loop, [&] { return probe.browser() != nullptr; }));
    const pid_t browser = probe.browser()->pid();
    ASSERT_EQ(::kill(browser, SIGKILL), 0);
    ASSERT_TRUE(waitFor(loop, [&] { return !probe.errors.empty() || probe.completes > 0; }));
    EXPECT_TRUE(probe.errors.empty());
    EXPECT_NE(probe.browser()->pid(), browser);
    EXPECT_EQ(echo(probe, "'started'", loop), "started");
    EXPECT_EQ(diagnostics.count("warning", "the web browser ended unexpectedly (signal 9)"), 1u);
    EXPECT_EQ(diagnostics.count("error", "no web view"), 0u);
    EXPECT_TRUE(StageWebView::isSupported());
}

// The browser's socket lies below its profile: where the temporary folder's name is too long for it, the profile is
// made in a shorter one, and goes with the browser.
TEST_F(BrowserRestartTest, ALongTemporaryFolderStillGivesABrowserThatShowsPages) {
    const auto temporary = folder.home() / std::string(60, 't');
    std::filesystem::create_directories(temporary);
    testsupport::ScopedEnvironment environment;
    environment.set("TMPDIR", temporary.string());
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/page.html", page(""));
    ViewProbe probe(loop);
    open(probe, ownServer.url("/page.html"), loop);
    EXPECT_EQ(echo(probe, "'shown'", loop), "shown");
    std::ifstream file(fmt::format("/proc/{}/cmdline", probe.browser()->pid()));
    std::string arguments((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string flag = "--user-data-dir=";
    const auto at = arguments.find(flag);
    ASSERT_NE(at, std::string::npos);
    // The browser writes its arguments over with spaces between them.
    const auto end = arguments.find_first_of(std::string("\0 ", 2), at);
    const std::filesystem::path profile = arguments.substr(at + flag.size(), end - at - flag.size());
    EXPECT_LE(profile.string().size() + std::string_view("/org.chromium.Chromium.XXXXXX/SingletonSocket").size(), 107u);
    EXPECT_TRUE(std::filesystem::is_directory(profile));
    const pid_t browser = probe.browser()->pid();
    probe.view->dispose();
    LifeThread::instance().finish();
    EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(browser); }));
    EXPECT_FALSE(std::filesystem::exists(profile));
}

} // namespace
} // namespace platform::web::browsertest
