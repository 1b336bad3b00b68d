// Web views in the real browser, against pages of our own served on the loopback interface.
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/ecma/JsStringLiteral.h"
#include "platform/ecma/UriComponent.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/media/StageWebView.h"
#include "platform/web/Browser.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserProcess.h"
#include "platform/web/ScreenPlacement.h"
#include "support/Escaped.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/RecordingDiagnostics.h"
#include "support/RunUntil.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedStage.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace platform::web {
namespace {

using events::ErrorEvent;
using events::Event;
using events::LocationChangeEvent;
using media::StageWebView;
using testsupport::HttpResponse;
using testsupport::LoopbackHttpServer;

// Every page defines Echo(text): it reports the text by going to its own address with
// "?EchoCallback&data=" and the text URI-encoded, as the platform's pages answer the game.
const std::string echoScript =
    "<script>function Echo(text) { location.href = '?EchoCallback&data=' + encodeURIComponent(text); }</script>";

HttpResponse page(const std::string& body) {
    return HttpResponse(200, "<!DOCTYPE html><html><head>" + echoScript + "</head><body>" + body + "</body></html>",
                        {{"Content-Type", "text/html; charset=utf-8"}});
}

std::string dataOf(const std::string& location) {
    const auto start = location.find("&data=");
    return start == std::string::npos ? std::string()
                                      : ecma::decodeURIComponent(location.substr(start + 6)).value_or("(malformed)");
}

// A view and what it told: navigations of the page to a keyword address ("...Callback") are held back and
// kept; others go ahead.
class ViewProbe {
public:
    explicit ViewProbe(MainLoop& loop) : view(std::make_unique<StageWebView>(loop)) {
        view->addEventListener(Event::COMPLETE, [this](Event&) { ++completes; });
        view->addEventListener(LocationChangeEvent::LOCATION_CHANGE, [this](Event& event) {
            arrivals.push_back(static_cast<LocationChangeEvent&>(event).location());
        });
        view->addEventListener(LocationChangeEvent::LOCATION_CHANGING, [this](Event& event) {
            auto& change = static_cast<LocationChangeEvent&>(event);
            if (change.location().find("Callback") != std::string::npos) {
                change.preventDefault();
                answers.push_back(change.location());
            } else {
                departures.push_back(change.location());
            }
        });
        view->addEventListener(ErrorEvent::ERROR,
                               [this](Event& event) { errors.push_back(static_cast<ErrorEvent&>(event)); });
    }

    const std::shared_ptr<Browser>& browser() const { return dynamic_cast<BrowserPage&>(*view->backend()).browser(); }

    std::unique_ptr<StageWebView> view;
    int completes = 0;
    std::vector<std::string> arrivals;
    std::vector<std::string> departures;
    std::vector<std::string> answers;
    std::vector<ErrorEvent> errors;
};

// Puts the browser command back at the end.
class ScopedBrowserCommand {
public:
    explicit ScopedBrowserCommand(std::string command) : m_saved(BrowserProcess::command()) {
        BrowserProcess::setCommand(std::move(command));
    }
    ~ScopedBrowserCommand() { BrowserProcess::setCommand(m_saved); }

private:
    std::string m_saved;
};

// A windowed run's screen for the life of the object.
class ScopedScreen {
public:
    explicit ScopedScreen(ScreenPlacement::Mapping mapping) { ScreenPlacement::set(std::move(mapping)); }
    ~ScopedScreen() { ScreenPlacement::set({}); }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;
};

// The browser's processes, collected once they are killed (its helpers by the system, a moment later).
bool processGroupGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH && ::kill(-pid, 0) != 0 && errno == ESRCH;
}

// Sets how long the browser may leave a command unanswered for the life of the object.
class ScopedAnswerLimit {
public:
    explicit ScopedAnswerLimit(std::chrono::milliseconds limit) : m_saved(Browser::answerLimit()) {
        Browser::setAnswerLimit(limit);
    }
    ~ScopedAnswerLimit() { Browser::setAnswerLimit(m_saved); }
    ScopedAnswerLimit(const ScopedAnswerLimit&) = delete;
    ScopedAnswerLimit& operator=(const ScopedAnswerLimit&) = delete;

private:
    std::chrono::milliseconds m_saved;
};

// Keeps the events it takes and those it was handed.
class EventProbe : public Browser::Listener {
public:
    explicit EventProbe(std::string taken) : m_taken(std::move(taken)) {}
    bool takesEvent(std::string_view method) const override { return method == m_taken; }
    void onBrowserEvent(const DevToolsMessage& event) override { methods.push_back(event.method); }
    void onBrowserEnded(bool) override {}

    std::vector<std::string> methods;

private:
    std::string m_taken;
};

// The browsers' profile folders in `folder`.
std::size_t profilesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.path().filename().string().starts_with(BrowserProcess::profilePrefix) ? 1 : 0;
    }
    return count;
}

bool waitFor(MainLoop& loop, const std::function<bool()>& done) {
    return testsupport::runUntil(loop, done, std::chrono::seconds(60));
}

// Most tests share one headless browser on one loop, so that it starts once. They need the browser
// installed (CI installs it).
class BrowserWebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_loop = std::make_unique<MainLoop>();
        if (BrowserProcess::findProgram()) {
            s_browser = Browser::headless(*s_loop);
        }
    }
    static void TearDownTestSuite() {
        s_browser.reset();
        s_loop.reset();
    }

    void SetUp() override {
        if (!BrowserProcess::findProgram()) {
            GTEST_SKIP() << "the browser program " << BrowserProcess::command() << " is not installed";
        }
    }

    static bool waitFor(MainLoop& loop, const std::function<bool()>& done) { return web::waitFor(loop, done); }
    static bool waitFor(const std::function<bool()>& done) { return waitFor(*s_loop, done); }

    // Loads the page and waits until it has loaded.
    static void open(ViewProbe& probe, const std::string& url, MainLoop& loop = *s_loop) {
        const int before = probe.completes;
        probe.view->loadURL(url);
        ASSERT_TRUE(waitFor(loop, [&] { return probe.completes > before || !probe.errors.empty(); }));
        ASSERT_TRUE(probe.errors.empty()) << probe.errors.front().text();
    }

    // Has the page echo `literal` (JavaScript source) and gives what it reported.
    static std::string echo(ViewProbe& probe, const std::string& literal, MainLoop& loop = *s_loop) {
        const std::size_t before = probe.answers.size();
        probe.view->loadURL("javascript:Echo(" + literal + ")");
        EXPECT_TRUE(waitFor(loop, [&] { return probe.answers.size() > before; }));
        return probe.answers.size() > before ? dataOf(probe.answers.back()) : std::string("(no answer)");
    }

    static inline std::unique_ptr<MainLoop> s_loop;
    static inline std::shared_ptr<Browser> s_browser;
    LoopbackHttpServer server{*s_loop};
};

TEST_F(BrowserWebViewTest, APageLoadsAndCompletes) {
    ASSERT_TRUE(StageWebView::isSupported());
    server.route("/page.html", page("a page"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    EXPECT_EQ(probe.completes, 1);
    EXPECT_EQ(probe.arrivals, std::vector<std::string>{server.url("/page.html")});
    EXPECT_EQ(probe.view->location(), server.url("/page.html"));
    EXPECT_TRUE(probe.departures.empty());
}

TEST_F(BrowserWebViewTest, AJavascriptCallRunsInThePageWhichReportsItsResult) {
    server.route("/page.html", page(""));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    // The code is run as it stands: an escape meant for addresses stays what it is.
    EXPECT_EQ(echo(probe, "'100%25 ' + (6 * 7)"), "100%25 42");
    EXPECT_EQ(probe.completes, 1);
}

TEST_F(BrowserWebViewTest, HostileTextsStayInsideTheirLiteral) {
    const std::vector<std::string> texts = {
        "plain",
        "\"); Echo(\"escaped",
        "\\\"); Echo(\"escaped",
        "it's' + Echo('escaped') + '",
        "line\nbreak\r\nand\ttab",
        "\xE2\x80\xA8 and \xE2\x80\xA9",
        "</script><script>Echo('escaped')</script>",
        "<!-- <script>",
        "`${Echo('escaped')}`",
        "\\u0022 \\x22 \\",
        std::string("nul\0after", 9),
        "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80",
    };
    // Placed into page calls.
    server.route("/page.html", page(""));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    for (const auto& text : texts) {
        EXPECT_EQ(echo(probe, ecma::jsStringLiteral(text)), text) << support::escaped(text);
    }
    // Placed into script blocks of a page: each block reports its text, and nothing else runs.
    std::string blocks;
    for (const auto& text : texts) {
        blocks += "<script>Echo(" + ecma::jsStringLiteral(text) + ")</script>\n";
    }
    server.route("/blocks.html", page(blocks + "<script>Echo('end')</script>"));
    probe.answers.clear();
    probe.view->loadURL(server.url("/blocks.html"));
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty() && dataOf(probe.answers.back()) == "end"; }));
    ASSERT_EQ(probe.answers.size(), texts.size() + 1);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        EXPECT_EQ(dataOf(probe.answers[index]), texts[index]) << support::escaped(texts[index]);
    }
}

TEST_F(BrowserWebViewTest, AKeywordNavigationIsCancelledWithItsAddressDelivered) {
    server.route("/keyword.html", page("<script>setTimeout(() => { location.href = "
                                       "'?SomeKeywordCallback&success=true&data=%7B%7D'; }, 0);</script>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/keyword.html"));
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    EXPECT_EQ(probe.answers.front(), server.url("/keyword.html?SomeKeywordCallback&success=true&data=%7B%7D"));
    // The page stayed where it was.
    EXPECT_EQ(echo(probe, "location.href"), server.url("/keyword.html"));
    EXPECT_EQ(probe.arrivals, std::vector<std::string>{server.url("/keyword.html")});
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.target.find("Callback"), std::string::npos) << request.target;
    }
}

TEST_F(BrowserWebViewTest, ANavigationAllowedGoesAhead) {
    server.route("/go.html", page("<script>setTimeout(() => { location.href = 'next.html'; }, 0);</script>"));
    server.route("/next.html", page("next"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/go.html"));
    ASSERT_TRUE(waitFor([&] { return probe.completes == 2 || !probe.errors.empty(); }));
    EXPECT_TRUE(probe.errors.empty());
    EXPECT_EQ(probe.departures, std::vector<std::string>{server.url("/next.html")});
    EXPECT_EQ(probe.arrivals, (std::vector<std::string>{server.url("/go.html"), server.url("/next.html")}));
    EXPECT_EQ(probe.view->location(), server.url("/next.html"));
}

TEST_F(BrowserWebViewTest, TwoViewsAtOnceEachHearTheirOwnPage) {
    server.route("/one.html", page("one"));
    server.route("/two.html", page("two"));
    ViewProbe first(*s_loop);
    ViewProbe second(*s_loop);
    first.view->loadURL(server.url("/one.html"));
    second.view->loadURL(server.url("/two.html"));
    ASSERT_TRUE(waitFor([&] { return first.completes == 1 && second.completes == 1; }));
    first.view->loadURL("javascript:Echo('first ' + location.pathname)");
    second.view->loadURL("javascript:Echo('second ' + location.pathname)");
    ASSERT_TRUE(waitFor([&] { return first.answers.size() == 1 && second.answers.size() == 1; }));
    EXPECT_EQ(dataOf(first.answers[0]), "first /one.html");
    EXPECT_EQ(dataOf(second.answers[0]), "second /two.html");
    EXPECT_EQ(first.browser(), second.browser());
}

TEST_F(BrowserWebViewTest, APageThatCannotBeLoadedIsAnError) {
    testsupport::LoopbackListener closed;
    closed.close();
    server.route("/page.html", page(""));
    ViewProbe probe(*s_loop);
    probe.view->loadURL(fmt::format("http://127.0.0.1:{}/", closed.port()));
    ASSERT_TRUE(waitFor([&] { return !probe.errors.empty(); }));
    EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::loadFailed);
    EXPECT_EQ(probe.errors.front().text(), "the page could not be loaded: net::ERR_CONNECTION_REFUSED");
    probe.errors.clear();
    open(probe, server.url("/page.html"));
    // The browser's error page neither arrived nor completed.
    EXPECT_EQ(probe.completes, 1);
    EXPECT_EQ(probe.arrivals, std::vector<std::string>{server.url("/page.html")});
}

// Pressed through the browser, as a player's mouse presses: the page's event is a trusted one, in the middle
// of the element, which was brought into view first.
TEST_F(BrowserWebViewTest, AnElementIsPressedAsAPlayerWouldAndThePagePicturedAsDrawn) {
    server.route("/press.html",
                 page("<style>body { margin: 0; height: 3000px; background: #123456; }</style>"
                      "<div id='go' style='position: absolute; left: 100px; top: 2000px; width: 80px; "
                      "height: 40px'>Go</div><script>document.getElementById('go').addEventListener('click', "
                      "(event) => Echo(event.isTrusted + ' ' + event.offsetX + ',' + event.offsetY));</script>"));
    testsupport::ScopedStage stage(800, 600);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&*stage);
    probe.view->setViewPort(geom::Rectangle(0, 0, 640, 480));
    open(probe, server.url("/press.html"));
    std::vector<std::string> failures;
    probe.view->press("go", [&](const std::string& failure) { failures.push_back(failure); });
    probe.view->press("gone", [&](const std::string& failure) { failures.push_back(failure); });
    ASSERT_TRUE(waitFor([&] { return failures.size() == 2 && !probe.answers.empty(); }));
    std::sort(failures.begin(), failures.end());
    EXPECT_EQ(failures, (std::vector<std::string>{"", "the page shows no element \"gone\""}));
    EXPECT_EQ(dataOf(probe.answers.front()), "true 40,20");

    std::vector<std::uint8_t> png;
    std::string failure = "(none)";
    probe.view->capture([&](std::vector<std::uint8_t> picture, const std::string& why) {
        png = std::move(picture);
        failure = why;
    });
    ASSERT_TRUE(waitFor([&] { return failure != "(none)"; }));
    EXPECT_EQ(failure, "");
    std::string error;
    const auto picture = display::PngCodec::decode(png, error);
    ASSERT_NE(picture, nullptr) << error;
    // Laid out at the size of the view port.
    EXPECT_EQ(picture->width(), 640);
    EXPECT_EQ(picture->height(), 480);
    EXPECT_EQ(picture->getPixel32(5, 5), 0xFF123456u);
}

TEST_F(BrowserWebViewTest, FilePagesLoad) {
    testsupport::TempHome folder;
    const auto file = folder.home() / "page.html";
    std::ofstream(file) << "<html><body>a file</body></html>";
    ViewProbe probe(*s_loop);
    open(probe, "file://" + file.string());
    EXPECT_EQ(probe.view->location(), "file://" + file.string());
}

// A view alone on its loop has a browser of its own.
TEST_F(BrowserWebViewTest, ABrowserKilledFromOutsideIsReportedAndDisposeEndsTheNextOne) {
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
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    ASSERT_TRUE(waitFor(loop, [&] { return !probe.errors.empty(); }));
    EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::pageLost);
    EXPECT_EQ(probe.errors.front().text(), "the web browser ended");
    EXPECT_EQ(diagnostics.count("warning", "the web browser ended unexpectedly"), 1u);
    EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(killed); }));
    EXPECT_EQ(profilesIn(folder.home()), 0u);
    EXPECT_TRUE(StageWebView::isSupported());

    // The view is made again by its next address, in a new browser that ends with it.
    probe.errors.clear();
    open(probe, ownServer.url("/page.html"), loop);
    const pid_t next = probe.browser()->pid();
    EXPECT_NE(next, killed);
    probe.view->dispose();
    // The browser's temporary files went with its profile.
    EXPECT_TRUE(std::filesystem::is_empty(folder.home()));
    EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(next); }));
}

// The browser writes into its home's folders whatever profile it is given (its crash reports' database,
// caches): its home is inside its profile, so that it leaves nothing in the player's.
TEST_F(BrowserWebViewTest, NothingTheBrowserWritesLiesOutsideItsProfile) {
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
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

// A browser stopped (not dead) leaves the page's calls unanswered: past the limit it is taken for dead.
TEST_F(BrowserWebViewTest, ABrowserThatStopsAnsweringIsReportedAndReplaced) {
    testsupport::RecordingDiagnostics diagnostics;
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/page.html", page(""));
    ViewProbe probe(loop);
    open(probe, ownServer.url("/page.html"), loop);
    // Only once it has started: a browser slow to start on a busy machine is not one that stopped.
    auto limit = std::make_unique<ScopedAnswerLimit>(std::chrono::milliseconds(1500));
    const pid_t stopped = probe.browser()->pid();
    ASSERT_EQ(::kill(-stopped, SIGSTOP), 0);
    probe.view->loadURL("javascript:Echo('lost')");
    ASSERT_TRUE(waitFor(loop, [&] { return !probe.errors.empty(); }));
    EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::pageLost);
    EXPECT_EQ(probe.errors.front().text(), "the web browser ended");
    EXPECT_EQ(diagnostics.count("warning", "the web browser ended unexpectedly (it did not answer within 1.5 s)"), 1u);
    EXPECT_TRUE(waitFor(loop, [&] { return processGroupGone(stopped); }));
    limit.reset();
    probe.errors.clear();
    open(probe, ownServer.url("/page.html"), loop);
    EXPECT_NE(probe.browser()->pid(), stopped);
    EXPECT_EQ(echo(probe, "'answered'", loop), "answered");
}

// Pages come from outside: they may not put files into the player's folders.
TEST_F(BrowserWebViewTest, DownloadsAreRefusedAndTheFirstTryIsLogged) {
    testsupport::RecordingDiagnostics diagnostics;
    testsupport::TempHome folder;
    testsupport::ScopedEnvironment environment;
    environment.set("HOME", folder.home().string());
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/file.bin", HttpResponse(200, std::string(4096, 'x'),
                                              {{"Content-Type", "application/octet-stream"},
                                               {"Content-Disposition", "attachment; filename=\"file.bin\""}}));
    ownServer.route("/page.html", page("<a id='link' href='file.bin' download>file</a>"));
    ViewProbe probe(loop);
    open(probe, ownServer.url("/page.html"), loop);
    const auto tryDownload = [&] { probe.view->loadURL("javascript:document.getElementById('link').click()"); };
    tryDownload();
    ASSERT_TRUE(waitFor(loop, [&] { return diagnostics.count("warning", "download") > 0; }));
    tryDownload();
    // Its answer comes after the second try has been handled.
    EXPECT_EQ(echo(probe, "'after'", loop), "after");
    EXPECT_EQ(diagnostics.count("warning", "a page tried to download a file, which web views refuse"), 1u);
    EXPECT_EQ(diagnostics.count("warning", "download"), 1u);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.home())) {
        if (entry.path().filename().string().starts_with("file")) {
            written.push_back(entry.path().string());
        }
    }
    EXPECT_TRUE(written.empty()) << written.front();
    EXPECT_TRUE(probe.errors.empty());
}

// A page that floods the console costs the game nothing it does not read: a listener is handed only the
// events it takes.
TEST_F(BrowserWebViewTest, EventsNoListenerTakesAreNotHandedOver) {
    server.route("/page.html", page(""));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    EventProbe events("Page.loadEventFired");
    probe.browser()->addListener(&events);
    probe.view->loadURL(
        "javascript:for (let i = 0; i < 2000; ++i) console.log('message ' + i);"
        "console.log('x'.repeat(3 << 20)); location.reload()");
    ASSERT_TRUE(waitFor([&] { return probe.completes == 2 || !probe.errors.empty(); }));
    probe.browser()->removeListener(&events);
    EXPECT_EQ(events.methods, std::vector<std::string>{"Page.loadEventFired"});
    EXPECT_EQ(echo(probe, "'still there'"), "still there");
}

BrowserProcess* keptToTheEnd = nullptr;

// The browsers of our program end with it: at a normal exit it ends them, and when it dies the system kills
// them (their helpers follow).
TEST_F(BrowserWebViewTest, BrowsersEndWithOurProgram) {
    testsupport::TempHome folder;
    // Profile folders left by the killed program stay in the test's folder.
    testsupport::ScopedEnvironment environment;
    environment.set("TMPDIR", folder.home().string());
    const auto pidFile = folder.home() / "browser.pid";
    const auto startThenEnd = [&](bool crash) {
        std::string reason;
        auto process = BrowserProcess::start({}, reason);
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
    // The shared browser of the other tests was left alone.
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
        auto browser = Browser::headless(loop);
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

// A windowed run places a browser window of its own over the game; needs an X display.
TEST_F(BrowserWebViewTest, AViewShownInAWindowedRunHasABrowserWindowOfItsOwn) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no X display";
    }
    // The stage's picture at (50, 40) on the screen.
    ScopedScreen screen([](const geom::Rectangle& area) {
        return std::optional<geom::Rectangle>(geom::Rectangle(area.x + 50, area.y + 40, area.width, area.height));
    });
    testsupport::ScopedStage stage(800, 600);
    // Where the window was while its page was being read: off the screen, not blank on it.
    server.route("/page.html", page("<script>const early = screenX + ',' + screenY;</script>"));
    ViewProbe probe(*s_loop);
    probe.view->setStage(&*stage);
    probe.view->setViewPort(geom::Rectangle(10, 20, 400, 300));
    open(probe, server.url("/page.html"));
    // The page the window opened with is none of the view's.
    EXPECT_EQ(probe.completes, 1);
    EXPECT_EQ(probe.arrivals, std::vector<std::string>{server.url("/page.html")});
    // Where the page lies on the screen (the window less its frame), once the window has been placed.
    const std::string place =
        "(screenX + (outerWidth - innerWidth) / 2) + ',' + (screenY + outerHeight - innerHeight - (outerWidth - "
        "innerWidth) / 2) + ' ' + innerWidth + 'x' + innerHeight";
    std::string placed;
    EXPECT_TRUE(waitFor([&] { return (placed = echo(probe, place)) == "60,60 400x300"; })) << placed;
    EXPECT_EQ(echo(probe, "early"), fmt::format("{},{}", BrowserProcess::offScreen, BrowserProcess::offScreen));
    // It follows the view port.
    probe.view->setViewPort(geom::Rectangle(100, 50, 300, 200));
    EXPECT_TRUE(waitFor([&] { return (placed = echo(probe, place)) == "150,90 300x200"; })) << placed;
    const pid_t pid = probe.browser()->pid();
    EXPECT_NE(pid, s_browser->pid());
    probe.view->dispose();
    EXPECT_TRUE(waitFor([&] { return processGroupGone(pid); }));
}

} // namespace
} // namespace platform::web
