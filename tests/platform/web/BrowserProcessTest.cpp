// The real browser's process: headless, ended, replaced, its profile and its sandbox.
#include "support/BrowserViews.h"
#include "support/ScopedDisplayServer.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserProcessTest : public BrowserWebViewTest {};

// The browser never sees the game's display: it draws on a private display of its own, or, where none can start,
// headless and without any.
TEST_F(BrowserProcessTest, TheBrowserKnowsNoDisplayOfThePlayers) {
    testsupport::ScopedEnvironment environment;
    // A number no private display takes, which takes the first one free.
    environment.set("DISPLAY", ":65000");
    environment.set("WAYLAND_DISPLAY", "wayland-7");
    environment.set("XAUTHORITY", "/nonexistent/.Xauthority");
    environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    for (const bool onDisplay : {true, false}) {
        SCOPED_TRACE(onDisplay ? "on its display" : "headless");
        const testsupport::ScopedDisplayServer server(onDisplay ? "Xvfb" : "");
        MainLoop loop;
        const auto browser = Browser::start(loop);
        ASSERT_NE(browser, nullptr);
        const auto read = [&](const std::string& name) {
            std::ifstream file(fmt::format("/proc/{}/{}", browser->pid(), name));
            std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            std::vector<std::string> entries;
            for (std::size_t at = 0; at < text.size(); at = text.find('\0', at) + 1) {
                entries.push_back(text.substr(at, text.find('\0', at) - at));
            }
            return entries;
        };
        const auto arguments = read("cmdline");
        EXPECT_EQ(std::find(arguments.begin(), arguments.end(), "--headless") != arguments.end(), !onDisplay);
        EXPECT_EQ(browser->display().expired(), !onDisplay);
        for (const std::string& entry : read("environ")) {
            EXPECT_FALSE(entry.starts_with("WAYLAND_DISPLAY=")) << entry;
            for (const std::string player : {"DISPLAY=:65000", "XAUTHORITY=/nonexistent/.Xauthority",
                                             "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"}) {
                EXPECT_NE(entry, player);
            }
            if (!onDisplay) {
                EXPECT_FALSE(entry.starts_with("DISPLAY=") || entry.starts_with("XAUTHORITY=")) << entry;
            }
        }
    }
}

// A view alone on its loop has a browser of its own. Killed, the browser is replaced under the page, which the view
// hears nothing of.
TEST_F(BrowserProcessTest, ABrowserKilledFromOutsideIsReportedAndReplacedAndDisposeEndsTheNextOne) {
    testsupport::RecordingDiagnostics diagnostics;
    testsupport::TempHome folder;
    testsupport::ScopedEnvironment environment;
    environment.set("TMPDIR", folder.home().string());
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/page.html", page(""));
    ViewProbe probe(loop);
    open(probe, ownServer.url("/page.html"), loop);
    const pid_t killed = probe.browser()->pid();
    ASSERT_NE(killed, s_browser->pid());
    EXPECT_EQ(profilesIn(folder.home()), 1u);
    const int loaded = probe.completes;
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    ASSERT_TRUE(waitFor(loop, [&] { return probe.completes > loaded; }));
    EXPECT_NE(probe.browser()->pid(), killed);
    EXPECT_EQ(diagnostics.count("warning", "the web browser ended unexpectedly"), 1u);
    EXPECT_EQ(diagnostics.count("warning", "is opened again in a new web browser"), 1u);
    EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(killed); }));
    EXPECT_EQ(echo(probe, "'again'", loop), "again");
    EXPECT_TRUE(probe.errors.empty());
    // The killed one's profile went with it.
    LifeThread::instance().finish();
    EXPECT_EQ(profilesIn(folder.home()), 1u);
    EXPECT_TRUE(StageWebView::isSupported());

    // The new browser ends with the view.
    const pid_t next = probe.browser()->pid();
    probe.view->dispose();
    LifeThread::instance().finish();
    // The browser's temporary files went with its profile.
    EXPECT_TRUE(std::filesystem::is_empty(folder.home()));
    EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(next); }));
}

// The browser writes into its home's folders whatever profile it is given (its crash reports' database,
// caches): its home is inside its profile, so that it leaves nothing in the player's.
TEST_F(BrowserProcessTest, NothingTheBrowserWritesLiesOutsideItsProfile) {
    testsupport::TempHome folder;
    const auto home = folder.home() / "home";
    const auto temporary = folder.home() / "tmp";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(temporary);
    testsupport::ScopedEnvironment environment;
    environment.set("HOME", home.string());
    environment.set("TMPDIR", temporary.string());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        environment.unset(name);
    }
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/page.html", page(""));
    ViewProbe probe(loop);
    open(probe, ownServer.url("/page.html"), loop);
    EXPECT_EQ(echo(probe, "'shown'", loop), "shown");
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        written.push_back(entry.path().string());
    }
    EXPECT_TRUE(written.empty()) << written.front();
    EXPECT_EQ(profilesIn(temporary), 1u);
    probe.view->dispose();
    LifeThread::instance().finish();
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

// A browser stopped (not dead) leaves the page's calls unanswered: past the limit it is taken for dead.
TEST_F(BrowserProcessTest, ABrowserThatStopsAnsweringIsReportedAndReplaced) {
    testsupport::RecordingDiagnostics diagnostics;
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/page.html", page(""));
    ViewProbe probe(loop);
    open(probe, ownServer.url("/page.html"), loop);
    // Only once it has started: a browser slow to start on a busy machine is not one that stopped.
    auto limit = std::make_unique<ScopedAnswerLimit>(std::chrono::milliseconds(1500));
    const pid_t stopped = probe.browser()->pid();
    const int loaded = probe.completes;
    ASSERT_EQ(::kill(-stopped, SIGSTOP), 0);
    probe.view->loadURL("javascript:Echo('lost')");
    // The short limit is the stopped browser's alone: its replacement starts under the usual one, before the next
    // frame.
    ASSERT_TRUE(waitFor(loop, [&] { return diagnostics.count("warning", "the web browser ended unexpectedly") > 0; }));
    limit.reset();
    ASSERT_TRUE(waitFor(loop, [&] { return probe.completes > loaded; }));
    EXPECT_NE(probe.browser()->pid(), stopped);
    EXPECT_EQ(diagnostics.count("warning", "the web browser ended unexpectedly (it did not answer within 1.5 s)"), 1u);
    EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(stopped); }));
    EXPECT_EQ(echo(probe, "'answered'", loop), "answered");
    EXPECT_TRUE(probe.errors.empty());
}

BrowserProcess* keptToTheEnd = nullptr;

// The browsers of our program end with it: at a normal exit it ends them, and when it dies the system kills
// them (their helpers follow).
TEST_F(BrowserProcessTest, BrowsersEndWithOurProgram) {
    testsupport::TempHome folder;
    // Profile folders left by the killed program stay in the test's folder.
    testsupport::ScopedEnvironment environment;
    environment.set("TMPDIR", folder.home().string());
    const auto pidFile = folder.home() / "browser.pid";
    const auto startThenEnd = [&](bool crash) {
        std::string reason;
        auto process = BrowserProcess::start(reason);
        std::ofstream(pidFile) << (process ? process->pid() : 0) << std::endl;
        // Still running when the program goes, as a browser kept for the whole run.
        keptToTheEnd = process.release();
        if (crash) {
            std::abort();
        }
        std::exit(0);
    };
    const auto startedBrowser = [&] {
        pid_t pid = 0;
        std::ifstream(pidFile) >> pid;
        return pid;
    };
    EXPECT_EXIT(startThenEnd(false), testing::ExitedWithCode(0), "");
    pid_t pid = startedBrowser();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(waitFor([&] { return processGroupGone(pid); }));
    EXPECT_EQ(profilesIn(folder.home()), 0u);
    EXPECT_EXIT(startThenEnd(true), testing::KilledBySignal(SIGABRT), "");
    pid = startedBrowser();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(waitFor([&] { return processGroupGone(pid); }));
    // The killed program's profile is left, for a later run to remove.
    EXPECT_EQ(profilesIn(folder.home()), 1u);
    BrowserProcess::sweepProfiles();
    EXPECT_EQ(profilesIn(folder.home()), 0u);
    // The browser of the other tests was left alone.
    EXPECT_EQ(::kill(s_browser->pid(), 0), 0);
}

// Folders of the temporary folder by their owner: only those of programs that are gone are removed.
TEST(BrowserProfileSweepTest, RemovesTheProfilesOfProgramsThatAreGone) {
    testsupport::TempHome folder;
    testsupport::ScopedEnvironment environment;
    environment.set("TMPDIR", folder.home().string());
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    std::string stat;
    std::getline(std::ifstream("/proc/self/stat"), stat);
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string start;
    for (int index = 3; index <= 22; ++index) {
        fields >> start;
    }
    const std::string self = std::to_string(::getpid());
    const struct {
        std::string name;
        bool folder;
        bool kept;
    } cases[] = {
        {std::string(BrowserProcess::profilePrefix) + self + "-" + start + "-aB3dE9", true, true},
        {std::string(BrowserProcess::profilePrefix) + self + "-" + start + "7-aB3dE9", true, false},
        {std::string(BrowserProcess::profilePrefix) + std::to_string(gone) + "-" + start + "-aB3dE9", true, false},
        {std::string(BrowserProcess::profilePrefix) + std::to_string(gone) + "-" + start + "-file", false, true},
        {std::string(BrowserProcess::profilePrefix) + "aB3dE9", true, true},
        {std::string(BrowserProcess::profilePrefix) + self + "-0-aB3dE9", true, true},
        {"other-" + std::to_string(gone) + "-" + start + "-aB3dE9", true, true},
    };
    for (const auto& entry : cases) {
        if (entry.folder) {
            std::filesystem::create_directories(folder.home() / entry.name / "Default");
            std::ofstream(folder.home() / entry.name / "Default" / "Cookies") << "kept?";
        } else {
            std::ofstream(folder.home() / entry.name) << "a file";
        }
    }
    BrowserProcess::sweepProfiles();
    for (const auto& entry : cases) {
        EXPECT_EQ(std::filesystem::exists(folder.home() / entry.name), entry.kept) << entry.name;
    }
}

// The superuser's browser runs without its sandbox, which the browser refuses it; an ordinary user's runs in
// it wherever the system allows it.
TEST(BrowserSandboxTest, AnOrdinaryUsersBrowserRunsInItsSandbox) {
    if (!BrowserProcess::findProgram()) {
        GTEST_SKIP() << "the browser program " << BrowserProcess::command() << " is not installed";
    }
    const bool root = ::geteuid() == 0;
    if (root) {
        EXPECT_FALSE(BrowserProcess::sandboxed());
    }
    testsupport::TempHome folder;
    std::filesystem::permissions(folder.home(), std::filesystem::perms::all);
    const auto runAsUser = [&] {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            std::_Exit(2);
        }
        ::setenv("HOME", folder.home().c_str(), 1);
        ::setenv("TMPDIR", folder.home().c_str(), 1);
        const pid_t probe = ::fork();
        if (probe == 0) {
            ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
        }
        int status = 0;
        const bool namespaces = ::waitpid(probe, &status, 0) == probe && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (BrowserProcess::sandboxed() != namespaces) {
            std::_Exit(3);
        }
        MainLoop loop;
        auto browser = Browser::start(loop);
        if (!browser) {
            std::_Exit(4);
        }
        std::ifstream cmdline(fmt::format("/proc/{}/cmdline", browser->pid()));
        const std::string arguments((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        if ((arguments.find("--no-sandbox") == std::string::npos) != namespaces) {
            std::_Exit(5);
        }
        // Without its sandbox the browser would show a warning bar about it over every page.
        if ((arguments.find("--test-type") == std::string::npos) != namespaces) {
            std::_Exit(7);
        }
        bool answered = false;
        browser->send("Browser.getVersion", nlohmann::json::object(), {}, nullptr,
                      [&](const DevToolsMessage& answer) { answered = !answer.error; });
        std::_Exit(waitFor(loop, [&] { return answered || browser->ended(); }) && answered ? 0 : 6);
    };
    EXPECT_EXIT(runAsUser(), testing::ExitedWithCode(0), "");
}

TEST(WebViewWithoutBrowserTest, WithoutTheBrowserProgramThereIsNoWebView) {
    testsupport::RecordingDiagnostics diagnostics;
    ScopedBrowserCommand missing("/nonexistent/chromium");
    EXPECT_FALSE(StageWebView::isSupported());
    EXPECT_FALSE(StageWebView::isSupported());
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_EQ(diagnostics.lines[0].level, "error");
    EXPECT_EQ(diagnostics.lines[0].text, "no web view: the browser program \"/nonexistent/chromium\" was not found");
    MainLoop loop;
    ViewProbe probe(loop);
    probe.view->loadURL("http://127.0.0.1:9/");
    ASSERT_TRUE(waitFor(loop, [&] { return !probe.errors.empty(); }));
    EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::pageLost);
    EXPECT_EQ(diagnostics.lines.size(), 1u);
}

TEST(WebViewWithoutBrowserTest, ABrowserThatDoesNotStartLeavesNoWebView) {
    testsupport::RecordingDiagnostics diagnostics;
    ScopedBrowserCommand failing("/bin/false");
    ASSERT_TRUE(StageWebView::isSupported());
    MainLoop loop;
    ViewProbe probe(loop);
    probe.view->loadURL("http://127.0.0.1:9/");
    ASSERT_TRUE(waitFor(loop, [&] { return !probe.errors.empty(); }));
    EXPECT_EQ(probe.errors.front().text(), "the web browser did not start");
    EXPECT_FALSE(StageWebView::isSupported());
    EXPECT_EQ(diagnostics.count("error", "no web view: the browser program \"/bin/false\" did not start"), 1u);
    EXPECT_EQ(diagnostics.lines.size(), 1u);
}

} // namespace
} // namespace platform::web::browsertest
