// Web views in the real browser, against pages of our own served on the loopback interface.
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/app/InputEvent.h"
#include "platform/app/KeyInput.h"
#include "platform/app/PointerInput.h"
#include "platform/app/StageCanvas.h"
#include "platform/app/WebViewInput.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/ecma/JsStringLiteral.h"
#include "platform/ecma/UriComponent.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/media/StageWebView.h"
#include "platform/ui/Keyboard.h"
#include "platform/web/Browser.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserProcess.h"
#include "platform/web/PageKeys.h"
#include "platform/web/PageNavigation.h"
#include "platform/web/PageRequests.h"
#include "platform/web/PageTargets.h"
#include "platform/web/RefusalLog.h"
#include "support/Escaped.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/RecordingDiagnostics.h"
#include "support/RunUntil.h"
#include "support/ScopedDisplayServer.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPageWatchLimit.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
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
    bool takesEvent(std::string_view method, std::string_view) const override { return method == m_taken; }
    void onBrowserEvent(const DevToolsMessage& event) override {
        methods.push_back(event.method);
        events.push_back(event);
    }
    void onBrowserEnded(bool) override {}

    std::vector<std::string> methods;
    std::vector<DevToolsMessage> events;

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

// An application folder for the test's life, whatever way it ends, and a folder outside it.
struct ApplicationFolders {
    ApplicationFolders() { Folders::setApplication(application.home()); }
    ~ApplicationFolders() { Folders::setApplication({}); }
    ApplicationFolders(const ApplicationFolders&) = delete;
    ApplicationFolders& operator=(const ApplicationFolders&) = delete;
    testsupport::TempHome application;
    testsupport::TempHome elsewhere;
};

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
    // Only once loaded: a page that leaves before its load event never completes.
    server.route("/go.html", page("<script>addEventListener('load', () => setTimeout(() => { location.href = "
                                  "'next.html'; }, 0));</script>"));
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

// Where an element lies on the stage: its middle, brought into view first, in the view port; and the page
// pictured as the browser drew it, at the view port's size.
TEST_F(BrowserWebViewTest, AnElementIsLocatedOnTheStageAndThePagePicturedAsDrawn) {
    server.route("/press.html", page("<style>body { margin: 0; height: 3000px; background: #123456; }</style>"
                                     "<div id='go' style='position: absolute; left: 100px; top: 2000px; width: 80px; "
                                     "height: 40px'>Go</div>"));
    testsupport::ScopedStage stage(800, 600);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&*stage);
    probe.view->setViewPort(geom::Rectangle(30, 20, 640, 480));
    open(probe, server.url("/press.html"));
    std::vector<std::string> found;
    const auto located = [&](std::optional<geom::Point> at, const std::string& failure) {
        found.push_back(at ? fmt::format("{},{}", at->x, at->y) : failure);
    };
    probe.view->locate("go", located);
    probe.view->locate("gone", located);
    ASSERT_TRUE(waitFor([&] { return found.size() == 2; }));
    // In the middle of the view port, the page scrolled to it.
    EXPECT_EQ(found, (std::vector<std::string>{"170,260", "the page shows no element \"gone\""}));
    EXPECT_EQ(echo(probe, "scrollY"), "1780");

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

// A page's own address and every request it makes pass the check of addresses from outside: a file of the
// application folder loads, one outside it does not, whether a frame shows it or a form is sent to it; each
// refusal leaves a line with the address masked.
TEST_F(BrowserWebViewTest, EveryRequestOfAPagePassesTheCheckOfAddresses) {
    testsupport::RecordingDiagnostics diagnostics;
    ApplicationFolders folders;
    auto& [application, elsewhere] = folders;
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << "<!DOCTYPE html><html><body>" << text << "</body></html>";
    };
    // Each framed page tells the page that holds it that it was loaded.
    const auto tell = [](const std::string& name) {
        return "<script>parent.postMessage('" + name + "', '*')</script>";
    };
    write(application.home() / "inside.html", tell("inside"));
    write(elsewhere.home() / "outside.html", tell("outside"));
    write(elsewhere.home() / "posted.html", tell("posted"));
    const std::string outside = "file://" + (elsewhere.home() / "outside.html").string();
    const std::string posted = "file://" + (elsewhere.home() / "posted.html").string();
    write(application.home() / "page.html",
          echoScript +
              "<script>const heard = []; addEventListener('message', (event) => heard.push(event.data));"
              "</script><iframe src='inside.html'></iframe><iframe src='" +
              outside + "?token=abc'></iframe><iframe name='sink'></iframe><form id='form' method='post' action='" +
              posted +
              "' target='sink'><input name='a' value='1'></form>"
              "<script>document.getElementById('form').submit()</script>");
    ViewProbe probe(*s_loop);
    open(probe, "file://" + (application.home() / "page.html").string());
    const std::string refused = "which is refused (the file lies outside the application folder)";
    ASSERT_TRUE(waitFor([&] { return diagnostics.count("warning", refused) == 2; }));
    // The page's frames have had their time to tell it.
    ASSERT_TRUE(waitFor([&] { return echo(probe, "heard.join(' ')") == "inside"; }));
    testsupport::runFrames(*s_loop, 50);
    EXPECT_EQ(echo(probe, "heard.join(' ')"), "inside");
    EXPECT_EQ(diagnostics.count("warning", fmt::format("a page asked for \"{}?token=***\", {}", outside, refused)), 1u);
    EXPECT_EQ(diagnostics.count("warning", fmt::format("a page asked for \"{}\", {}", posted, refused)), 1u);
    // Its own address is checked alike.
    probe.view->loadURL(outside);
    ASSERT_TRUE(waitFor([&] { return !probe.errors.empty(); }));
    EXPECT_EQ(probe.errors.front().text(), "the page could not be loaded: net::ERR_ACCESS_DENIED");
}

TEST_F(BrowserWebViewTest, FilePagesOfTheApplicationFolderLoad) {
    testsupport::TempHome folder;
    Folders::setApplication(folder.home());
    const auto file = folder.home() / "page.html";
    std::ofstream(file) << "<html><body>a file</body></html>";
    ViewProbe probe(*s_loop);
    open(probe, "file://" + file.string());
    EXPECT_EQ(probe.view->location(), "file://" + file.string());
    Folders::setApplication({});
}

// The stage as a run draws it, the web views shown over it, frame after frame.
class StagePictures {
public:
    StagePictures(MainLoop& loop, int width, int height)
        : m_loop(loop), m_stage(std::make_shared<display::Stage>(loop)) {
        m_stage->setSize(width, height);
        m_stage->setColor(stageColour & 0xFFFFFF);
    }

    display::Stage& stage() const { return *m_stage; }
    // Runs a frame and gives the stage's pixel at x, y as drawn after it.
    std::uint32_t frame(int x, int y) {
        testsupport::runFrames(m_loop, 1);
        return m_canvas.draw(*m_stage)->getPixel32(x, y);
    }
    // Runs frames until the pixel at x, y is `colour`; every colour it had on the way, once each, in order.
    std::vector<std::uint32_t> until(int x, int y, std::uint32_t colour) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        return coloursUntil([&] { return frame(x, y); }, [&] { return std::chrono::steady_clock::now() < deadline; },
                            colour);
    }
    // The colours `next` gives while `more` says so, until `colour` itself, each once in a row. A changing page's
    // pictures come near its colours (JPEG) before its exact one: near `colour` is noted as it on the way, but
    // only `colour` itself ends the wait; without it, the last colour seen is noted as it was, so that a wait
    // never passes on a likeness.
    static std::vector<std::uint32_t> coloursUntil(const std::function<std::uint32_t()>& next,
                                                   const std::function<bool()>& more, std::uint32_t colour) {
        std::vector<std::uint32_t> seen;
        const auto note = [&](std::uint32_t seenAs) {
            if (seen.empty() || seen.back() != seenAs) {
                seen.push_back(seenAs);
            }
        };
        std::uint32_t now = ~colour;
        while (more() && now != colour) {
            now = next();
            note(near(now, colour) ? colour : now);
        }
        if (now != colour) {
            note(now);
        }
        return seen;
    }
    static bool near(std::uint32_t one, std::uint32_t other) {
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(static_cast<int>((one >> shift) & 0xFF) - static_cast<int>((other >> shift) & 0xFF)) > 6) {
                return false;
            }
        }
        return true;
    }

    static constexpr std::uint32_t stageColour = 0xFF336699u;

private:
    MainLoop& m_loop;
    std::shared_ptr<display::Stage> m_stage;
    app::StageCanvas m_canvas;
};

// A wait for a colour ends only at that colour: pictures near it (JPEG) on the way are noted as it, but a wait
// that met only those ends on the last of them as it was.
TEST(StagePicturesTest, AWaitForAColourEndsOnlyAtItsExactPicture) {
    constexpr std::uint32_t stage = StagePictures::stageColour;
    constexpr std::uint32_t colour = 0xFF123456u;
    constexpr std::uint32_t likeness = 0xFF133455u;
    const struct {
        std::string name;
        std::vector<std::uint32_t> frames;
        std::vector<std::uint32_t> seen;
    } cases[] = {
        {"exact at last", {stage, likeness, likeness, colour, stage}, {stage, colour}},
        {"only near", {stage, likeness, likeness}, {stage, colour, likeness}},
        {"never near", {stage, stage}, {stage}},
    };
    for (const auto& entry : cases) {
        std::size_t given = 0;
        EXPECT_EQ(StagePictures::coloursUntil([&] { return entry.frames[given++]; },
                                              [&] { return given < entry.frames.size(); }, colour),
                  entry.seen)
            << entry.name;
    }
}

// A page shown on the stage is drawn over it in its view port from its first picture on, and never blank:
// the stage shows until the page has drawn, a page's next document only once it has drawn, and the page's
// changes as they come. Hidden or disposed, the view shows nothing.
TEST_F(BrowserWebViewTest, AShownPageIsDrawnOverTheStageOnceItHasDrawnAndFollowsItsChanges) {
    // It keeps the browser from drawing it for a while.
    server.route("/first.html", page("<script>const start = Date.now(); while (Date.now() - start < 500) {}</script>"
                                     "<style>body { background: #123456; }</style><p>A page</p>"));
    // Its style comes late: the document is not drawn before.
    server.route("/second.html",
                 HttpResponse(200,
                              "<!DOCTYPE html><html><head><link rel='stylesheet' href='late.css'></head><body>"
                              "<p>A second page</p></body></html>",
                              {{"Content-Type", "text/html"}}));
    server.route("/late.css", HttpResponse(200, "body { background: #00aa55; }", {{"Content-Type", "text/css"}}));
    StagePictures pictures(*s_loop, 320, 200);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(20, 10, 200, 120));
    probe.view->loadURL(server.url("/first.html"));
    EXPECT_EQ(pictures.until(30, 20, 0xFF123456u),
              (std::vector<std::uint32_t>{StagePictures::stageColour, 0xFF123456u}));
    EXPECT_EQ(pictures.frame(219, 129), 0xFF123456u);
    EXPECT_EQ(pictures.frame(221, 131), StagePictures::stageColour);
    EXPECT_EQ(pictures.frame(10, 5), StagePictures::stageColour);
    // A change, or the page shown again, may be there by the next frame.
    const auto then = [](const std::vector<std::uint32_t>& seen, std::uint32_t before, std::uint32_t after) {
        return seen == std::vector<std::uint32_t>{after} || seen == std::vector<std::uint32_t>{before, after};
    };
    probe.view->loadURL("javascript:document.body.style.background = '#aa5500'");
    const auto changed = pictures.until(30, 20, 0xFFAA5500u);
    EXPECT_TRUE(then(changed, 0xFF123456u, 0xFFAA5500u)) << testing::PrintToString(changed);
    probe.view->loadURL(server.url("/second.html"));
    EXPECT_EQ(pictures.until(30, 20, 0xFF00AA55u), (std::vector<std::uint32_t>{0xFFAA5500u, 0xFF00AA55u}));
    probe.view->setViewPort({});
    EXPECT_EQ(pictures.frame(30, 20), StagePictures::stageColour);
    probe.view->setViewPort(geom::Rectangle(20, 10, 200, 120));
    const auto shownAgain = pictures.until(30, 20, 0xFF00AA55u);
    EXPECT_TRUE(then(shownAgain, StagePictures::stageColour, 0xFF00AA55u)) << testing::PrintToString(shownAgain);
    probe.view->dispose();
    EXPECT_EQ(pictures.frame(30, 20), StagePictures::stageColour);
}

// A page is laid out at its view port's size: the one set while the page was opening is the one it opens
// at, and each later one lays it out afresh, its resize event fired, nothing of it cut off (a box it keeps in
// its bottom right corner shows there, at its own size).
TEST_F(BrowserWebViewTest, APageIsLaidOutAtItsViewPortsSizeWheneverItChanges) {
    server.route("/sized.html",
                 page("<style>body { margin: 0; background: #123456; } #corner { position: fixed; right: 0; "
                      "bottom: 0; width: 10px; height: 10px; background: #aa0055; }</style><div id='corner'></div>"
                      "<script>const sizes = []; addEventListener('resize', () => sizes.push(innerWidth + 'x' + "
                      "innerHeight));</script>"));
    StagePictures pictures(*s_loop, 640, 400);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->loadURL(server.url("/sized.html"));
    // The corner box at its place and size, and only there.
    const auto cornerShown = [&](const geom::Rectangle& port) {
        const int right = static_cast<int>(port.x + port.width);
        const int bottom = static_cast<int>(port.y + port.height);
        return waitFor([&] {
            return pictures.frame(right - 5, bottom - 5) == 0xFFAA0055u &&
                   pictures.frame(right - 15, bottom - 5) == 0xFF123456u &&
                   pictures.frame(right - 5, bottom - 15) == 0xFF123456u;
        });
    };
    const geom::Rectangle opening(0, 0, 300, 200);
    probe.view->setViewPort(opening);
    EXPECT_TRUE(cornerShown(opening));
    EXPECT_EQ(echo(probe, "innerWidth + 'x' + innerHeight + ' ' + sizes.join()"), "300x200 ");
    for (const geom::Rectangle& port : {geom::Rectangle(20, 10, 600, 380), geom::Rectangle(0, 0, 160, 100)}) {
        probe.view->setViewPort(port);
        EXPECT_TRUE(cornerShown(port)) << port.width;
    }
    EXPECT_EQ(echo(probe, "sizes.join()"), "600x380,160x100");
}

// Quick resizes, each overtaking the last before the browser has drawn it, leave the page's picture laid out at
// the last size, whether the page was shown at the size before or not yet.
TEST_F(BrowserWebViewTest, AfterQuickResizesThePageIsShownAtTheLastSize) {
    server.route("/sized.html",
                 page("<style>body { margin: 0; background: #123456; } #corner { position: fixed; right: 0; "
                      "bottom: 0; width: 10px; height: 10px; background: #aa0055; }</style><div id='corner'></div>"));
    StagePictures pictures(*s_loop, 640, 400);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 300, 200));
    open(probe, server.url("/sized.html"));
    const auto cornerShown = [&](const geom::Rectangle& port) {
        const int right = static_cast<int>(port.x + port.width);
        const int bottom = static_cast<int>(port.y + port.height);
        // A picture of any size before, stretched, would put the box's edges elsewhere.
        return waitFor([&] {
            return pictures.frame(right - 1, bottom - 1) == 0xFFAA0055u &&
                   pictures.frame(right - 10, bottom - 10) == 0xFFAA0055u &&
                   pictures.frame(right - 12, bottom - 5) == 0xFF123456u &&
                   pictures.frame(right - 5, bottom - 12) == 0xFF123456u;
        });
    };
    for (int round = 0; round < 12; ++round) {
        // None, one and two stage frames between resizes: the browser answers some before the next.
        const int framesBetween = round % 3;
        for (int step = 0; step < 8; ++step) {
            probe.view->setViewPort(geom::Rectangle(0, 0, 160 + 30 * step + 2 * round, 100 + 20 * step + round));
            testsupport::runFrames(*s_loop, framesBetween);
        }
        const geom::Rectangle last(0, 0, 600 - 20 * (round % 2), 380 - 10 * (round % 4));
        probe.view->setViewPort(last);
        EXPECT_TRUE(cornerShown(last)) << "round " << round;
    }
    probe.view->dispose();
}

// A view port set while the browser prepares the page (a stand-in for the browser holds the preparation's last
// answer until the test lets it go) is the one the page opens at.
TEST_F(BrowserWebViewTest, AViewPortSetWhileThePageIsPreparedIsTheOneItOpensAt) {
    testsupport::TempHome home;
    const std::filesystem::path gate = home.home() / "gate";
    testsupport::ScopedEnvironment environment;
    environment.set("QUORVENT_TEST_OPENING_GATE", gate.string());
    ScopedBrowserCommand relay(QUORVENT_TEST_DATA "/web/gated-opening-browser.py");
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/page.html", page("<p>A page</p>"));
    StagePictures pictures(loop, 320, 200);
    ViewProbe probe(loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 300, 200));
    probe.view->loadURL(ownServer.url("/page.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return std::filesystem::exists(gate.string() + ".asked"); }));
    probe.view->setViewPort(geom::Rectangle(10, 10, 240, 160));
    std::ofstream(gate).close();
    ASSERT_TRUE(waitFor(loop, [&] { return probe.completes == 1; }));
    EXPECT_EQ(echo(probe, "innerWidth + 'x' + innerHeight", loop), "240x160");
    probe.view->dispose();
}

// The browser refuses to cast a document it is already replacing (a stand-in for it refuses the first casts
// it is asked for): a page refused once is asked again and shown, with nothing said; one refused twice is said
// not to be shown, until the view is placed again.
TEST_F(BrowserWebViewTest, APageWhoseCastIsRefusedIsAskedAgainAndOnlyASecondRefusalIsAFault) {
    const std::string warning = "a page cannot be shown: Not attached to an active page";
    for (const int refusals : {1, 2}) {
        SCOPED_TRACE(refusals);
        testsupport::RecordingDiagnostics diagnostics;
        testsupport::ScopedEnvironment environment;
        environment.set("QUORVENT_TEST_REFUSED_CASTS", std::to_string(refusals));
        ScopedBrowserCommand relay(QUORVENT_TEST_DATA "/web/refusing-browser.py");
        const testsupport::ScopedDisplayServer headless("");
        MainLoop loop;
        LoopbackHttpServer ownServer(loop);
        ownServer.route("/page.html", page("<style>body { background: #123456; }</style><p>A page</p>"));
        StagePictures pictures(loop, 320, 200);
        ViewProbe probe(loop);
        probe.view->setStage(&pictures.stage());
        probe.view->setViewPort(geom::Rectangle(20, 10, 200, 120));
        open(probe, ownServer.url("/page.html"), loop);
        if (refusals == 2) {
            ASSERT_TRUE(waitFor(loop, [&] { return diagnostics.count("warning", warning) == 1; }));
            EXPECT_EQ(pictures.frame(30, 20), StagePictures::stageColour);
            probe.view->setViewPort(geom::Rectangle(10, 10, 200, 120));
        }
        // The stage shows until the page's picture, which may come before the next frame is drawn.
        const auto seen = pictures.until(30, 20, 0xFF123456u);
        EXPECT_TRUE(seen == std::vector<std::uint32_t>{0xFF123456u} ||
                    seen == (std::vector<std::uint32_t>{StagePictures::stageColour, 0xFF123456u}))
            << testing::PrintToString(seen);
        EXPECT_EQ(diagnostics.count("warning", warning), refusals == 2 ? 1u : 0u);
        probe.view->dispose();
    }
}

// The browser may send the first frame of a screencast restarted at a new size before it answers the start (a
// stand-in for it holds the answer back until then): the page, which then stays still, is still shown at the
// new size.
TEST_F(BrowserWebViewTest, APageIsShownAtItsNewSizeWhenItsFirstFrameComesBeforeTheCastIsAnswered) {
    ScopedBrowserCommand relay(QUORVENT_TEST_DATA "/web/late-cast-answer-browser.py");
    const testsupport::ScopedDisplayServer headless("");
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route(
        "/sized.html",
        page("<style>body { margin: 0; background: #123456; } #corner { position: fixed; right: 0; "
             "bottom: 0; width: 10px; height: 10px; background: #aa0055; }</style><div id='corner'></div>"));
    StagePictures pictures(loop, 640, 400);
    ViewProbe probe(loop);
    probe.view->setStage(&pictures.stage());
    for (const geom::Rectangle& port :
         {geom::Rectangle(0, 0, 300, 200), geom::Rectangle(0, 0, 600, 380), geom::Rectangle(20, 10, 400, 250)}) {
        probe.view->setViewPort(port);
        if (probe.completes == 0) {
            open(probe, ownServer.url("/sized.html"), loop);
        }
        const int right = static_cast<int>(port.x + port.width);
        const int bottom = static_cast<int>(port.y + port.height);
        EXPECT_TRUE(waitFor(loop, [&] {
            return pictures.frame(right - 1, bottom - 1) == 0xFFAA0055u &&
                   pictures.frame(right - 10, bottom - 10) == 0xFFAA0055u &&
                   pictures.frame(right - 12, bottom - 5) == 0xFF123456u &&
                   pictures.frame(right - 5, bottom - 12) == 0xFF123456u;
        })) << port.width;
    }
    probe.view->dispose();
}

// The player's pointer and keys over a page shown reach it as a player's own (trusted events, in the page's
// coordinates), its hover look shows on the stage, and the game under the view port hears nothing of them.
TEST_F(BrowserWebViewTest, ThePlayersPointerAndKeysReachThePageShownAndNotTheGame) {
    server.route("/input.html",
                 page("<style>body { margin: 0; height: 2000px; background: #ffffff; }"
                      "#b { position: absolute; left: 20px; top: 30px; width: 100px; height: 40px; border: 0; "
                      "background: #204080; } #b:hover { background: #c04020; }"
                      "#field { position: absolute; left: 20px; top: 100px; }</style>"
                      "<button id='b'>Go</button><input id='field'><script>"
                      "document.getElementById('b').addEventListener('click', (event) => "
                      "Echo('click ' + event.isTrusted + ' ' + event.detail + ' ' + event.offsetX + ',' + "
                      "event.offsetY));"
                      "document.getElementById('field').addEventListener('keydown', (event) => {"
                      "if (event.key === 'Enter') Echo('typed ' + event.target.value); });"
                      "addEventListener('keydown', (event) => { if (event.key === 'a') Echo('a ' + event.repeat); });"
                      "</script>"));
    StagePictures pictures(*s_loop, 400, 300);
    auto ground = std::make_shared<display::Sprite>();
    ground->graphics().beginFill(0x808080);
    ground->graphics().drawRect(0, 0, 400, 300);
    pictures.stage().addChild(ground);
    std::vector<std::string> game;
    for (const auto type : {events::MouseEvent::MOUSE_OVER, events::MouseEvent::MOUSE_OUT,
                            events::MouseEvent::MOUSE_DOWN, events::MouseEvent::MOUSE_WHEEL}) {
        ground->addEventListener(type, [&](Event& event) { game.push_back(event.type()); });
    }
    app::PointerInput pointer(pictures.stage());
    app::KeyInput keys(pictures.stage());
    app::WebViewInput input(pictures.stage(), pointer, keys);
    const auto at = [&](app::InputEvent::Kind kind, double x, double y) {
        app::InputEvent event{kind};
        event.x = x;
        event.y = y;
        input.apply(event);
    };
    const auto key = [&](std::uint32_t code) {
        input.apply({app::InputEvent::Kind::keyDown, code});
        input.apply({app::InputEvent::Kind::keyUp, code});
    };
    const auto type = [&](const std::string& text) {
        app::InputEvent event{app::InputEvent::Kind::text};
        event.text = text;
        input.apply(event);
    };
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(50, 40, 300, 200));
    open(probe, server.url("/input.html"));
    ASSERT_EQ(pictures.until(120, 90, 0xFF204080u).back(), 0xFF204080u);
    at(app::InputEvent::Kind::pointerMove, 10, 10);
    at(app::InputEvent::Kind::pointerMove, 120, 90);
    // The button's hover look, as the page draws it.
    EXPECT_EQ(pictures.until(120, 90, 0xFFC04020u).back(), 0xFFC04020u);
    at(app::InputEvent::Kind::pointerDown, 120, 90);
    at(app::InputEvent::Kind::pointerUp, 120, 90);
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    EXPECT_EQ(dataOf(probe.answers.back()), "click true 1 50,20");
    // Into the field, typed, mended, and sent with Enter.
    key(ui::Keyboard::TAB);
    type("helo");
    key(ui::Keyboard::LEFT);
    type("l");
    key(ui::Keyboard::END);
    type("x");
    key(ui::Keyboard::BACKSPACE);
    key(ui::Keyboard::ENTER);
    ASSERT_TRUE(waitFor([&] { return probe.answers.size() == 2; }));
    EXPECT_EQ(dataOf(probe.answers.back()), "typed hello");
    // Back to the button, which Space presses.
    input.apply({app::InputEvent::Kind::keyDown, ui::Keyboard::SHIFT});
    key(ui::Keyboard::TAB);
    input.apply({app::InputEvent::Kind::keyUp, ui::Keyboard::SHIFT});
    key(ui::Keyboard::SPACE);
    ASSERT_TRUE(waitFor([&] { return probe.answers.size() == 3; }));
    EXPECT_EQ(dataOf(probe.answers.back()).substr(0, 13), "click true 0 ");
    // A key held down: the system's repeats reach the page as repeats.
    input.apply({app::InputEvent::Kind::keyDown, ui::Keyboard::A});
    input.apply({app::InputEvent::Kind::keyDown, ui::Keyboard::A});
    input.apply({app::InputEvent::Kind::keyUp, ui::Keyboard::A});
    ASSERT_TRUE(waitFor([&] { return probe.answers.size() == 5; }));
    EXPECT_EQ(dataOf(probe.answers[3]), "a false");
    EXPECT_EQ(dataOf(probe.answers[4]), "a true");
    app::InputEvent wheel{app::InputEvent::Kind::wheel};
    wheel.delta = -3;
    input.apply(wheel);
    // Three notches, as far as the browser scrolls in a window of its own.
    EXPECT_TRUE(waitFor([&] { return echo(probe, "scrollY") == "360"; }));
    EXPECT_EQ(game, (std::vector<std::string>{"mouseOver", "mouseOut"}));
}

// Presses the element of the id as the player would, with the modifier keys held, so that the page may open
// windows.
void press(ViewProbe& probe, MainLoop& loop, const std::string& elementId, int modifiers = 0) {
    std::optional<geom::Point> middle;
    bool located = false;
    probe.view->locate(elementId, [&](std::optional<geom::Point> at, const std::string&) {
        middle = at;
        located = true;
    });
    ASSERT_TRUE(waitFor(loop, [&] { return located; }));
    ASSERT_TRUE(middle) << elementId;
    for (const auto type : {WebViewBackend::Pointer::Type::pressed, WebViewBackend::Pointer::Type::released}) {
        WebViewBackend::Pointer event;
        event.type = type;
        event.x = middle->x;
        event.y = middle->y;
        event.button = WebViewBackend::Pointer::Button::left;
        event.buttons = type == WebViewBackend::Pointer::Type::pressed ? 1 : 0;
        event.clickCount = 1;
        event.modifiers = modifiers;
        probe.view->backend()->pointer(event);
    }
}

// The pages the browser holds that a page opened, as windows.
std::size_t openedWindows(Browser& browser, MainLoop& loop) {
    std::optional<std::size_t> windows;
    browser.send("Target.getTargets", nlohmann::json::object(), {}, nullptr, [&](const DevToolsMessage& answer) {
        const auto& targets = DevToolsMessage::memberOf(answer.result, "targetInfos");
        windows = static_cast<std::size_t>(std::count_if(targets.begin(), targets.end(), [](const auto& target) {
            return !DevToolsMessage::textOf(target, "openerId").empty();
        }));
    });
    EXPECT_TRUE(waitFor(loop, [&] { return windows.has_value(); }));
    return windows.value_or(0);
}

// A window a page opens is never shown beside it, nor left running: its address is offered as the page's own
// navigation when it may be followed, and refused with a line otherwise, whether a link or a script opened it.
// The page shown goes on showing its changes.
TEST_F(BrowserWebViewTest, AWindowAPageOpensIsShownInTheViewOrRefusedWithALine) {
    testsupport::RecordingDiagnostics diagnostics;
    ApplicationFolders folders;
    auto& [application, elsewhere] = folders;
    std::ofstream(elsewhere.home() / "outside.html") << "<html><body>outside</body></html>";
    const std::string outside = "file://" + (elsewhere.home() / "outside.html").string();
    std::ofstream(application.home() / "next.html") << "<html><body>next</body></html>";
    std::ofstream(application.home() / "page.html")
        << echoScript
        << "<style>body { margin: 0; background: #123456; } button, a { display: block; width: 100px; height: 40px; "
           "margin: 20px; }</style><button id='script' onclick=\"window.open('"
        << outside
        << "?token=abc')\">open</button><a id='link' href='next.html' target='_blank'>next</a>"
           "<button id='blank' onclick='window.open()'>blank</button>";
    StagePictures pictures(*s_loop, 320, 240);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 320, 240));
    open(probe, "file://" + (application.home() / "page.html").string());
    ASSERT_EQ(pictures.until(300, 200, 0xFF123456u).back(), 0xFF123456u);

    press(probe, *s_loop, "script");
    const std::string refused = fmt::format(
        "a page opened a window at \"{}?token=***\", which is refused (the file lies outside the application folder)",
        outside);
    ASSERT_TRUE(waitFor([&] { return diagnostics.count("warning", refused) == 1; }));
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    probe.view->loadURL("javascript:document.body.style.background = '#aa5500'");
    EXPECT_EQ(pictures.until(300, 200, 0xFFAA5500u).back(), 0xFFAA5500u);
    EXPECT_TRUE(probe.departures.empty());
    EXPECT_TRUE(probe.errors.empty());

    // One that asks for no address goes after a moment, without a word.
    press(probe, *s_loop, "blank");
    ASSERT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 1; }));
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    EXPECT_TRUE(probe.departures.empty());

    press(probe, *s_loop, "link");
    const std::string next = "file://" + (application.home() / "next.html").string();
    ASSERT_TRUE(waitFor([&] { return probe.arrivals.size() == 2 || !probe.errors.empty(); }));
    EXPECT_EQ(probe.departures, std::vector<std::string>{next});
    EXPECT_EQ(probe.arrivals.back(), next);
    EXPECT_EQ(probe.view->location(), next);
    // The window is closed by a message of its own, which may come after the view's arrival.
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    EXPECT_EQ(diagnostics.count("warning", "window"), 1u);
}

// A window refused leaves the page that opened it shown and following its changes, whether it asked for the
// refused address at once, went there from an empty document or came of a modified click: a page left open in
// front would hide the view's page, whose pictures would stop.
TEST_F(BrowserWebViewTest, ARefusedWindowLeavesThePageShown) {
    testsupport::RecordingDiagnostics diagnostics;
    ApplicationFolders folders;
    auto& [application, elsewhere] = folders;
    const std::string outside = "file://" + (elsewhere.home() / "outside.html").string();
    std::ofstream(elsewhere.home() / "outside.html") << "<html><body>outside</body></html>";
    std::ofstream(application.home() / "page.html")
        << echoScript
        << "<style>body { margin: 0; background: #123456; } button { display: block; width: 100px; height: 40px; "
           "margin: 20px; }</style><button id='open' onclick=\"window.open('"
        << outside << "')\">open</button><button id='later' onclick=\"window.open('about:blank').location = '"
        << outside << "'\">later</button><a id='hidden' style='display: none' href='" << outside
        << "'>hidden</a><button id='continue' onclick=\"document.getElementById('hidden').dispatchEvent("
           "new MouseEvent('click', {ctrlKey: true}))\">Continue</button>";
    for (const std::string element : {"open", "later", "continue"}) {
        SCOPED_TRACE(element);
        StagePictures pictures(*s_loop, 320, 240);
        ViewProbe probe(*s_loop);
        probe.view->setStage(&pictures.stage());
        probe.view->setViewPort(geom::Rectangle(0, 0, 320, 240));
        open(probe, "file://" + (application.home() / "page.html").string());
        ASSERT_EQ(pictures.until(300, 200, 0xFF123456u).back(), 0xFF123456u);
        const std::size_t before = diagnostics.count("warning", "which is refused");
        press(probe, *s_loop, element);
        ASSERT_TRUE(waitFor([&] { return diagnostics.count("warning", "which is refused") > before; }));
        probe.view->loadURL("javascript:document.body.style.background = '#aa5500'");
        EXPECT_EQ(pictures.until(300, 200, 0xFFAA5500u).back(), 0xFFAA5500u);
        EXPECT_EQ(echo(probe, "document.visibilityState"), "visible");
    }
}

// A page opened in a new window is shown in the view in place of the page that opened it, which stays in the
// view's history: the page's history.back() and the browser's back key (Alt+Left) return to it.
TEST_F(BrowserWebViewTest, APageOpenedInANewWindowLeadsBackToItsOpener) {
    server.route("/page.html", page("<style>a, button { display: block; width: 100px; height: 40px; margin: 20px; }"
                                    "</style><a id='blank' href='/next.html' target='_blank'>blank</a>"
                                    "<button id='script' onclick=\"window.open('/next.html')\">script</button>"
                                    "<a id='plain' href='/next.html'>plain</a>"));
    server.route("/next.html", page("next"));
    const struct {
        std::string name;
        std::string element;
        int modifiers;
        bool key;
    } cases[] = {
        {"a link's new window, history.back()", "blank", 0, false},
        {"a link's new window, the back key", "blank", 0, true},
        {"a script's new window", "script", 0, true},
        {"a link clicked with Ctrl", "plain", WebViewBackend::control, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ViewProbe probe(*s_loop);
        open(probe, server.url("/page.html"));
        press(probe, *s_loop, entry.element, entry.modifiers);
        const int before = probe.completes;
        ASSERT_TRUE(waitFor([&] { return probe.completes > before; }));
        EXPECT_EQ(probe.view->location(), server.url("/next.html"));
        EXPECT_EQ(probe.departures, std::vector<std::string>{server.url("/next.html")});
        if (entry.key) {
            for (const bool down : {true, false}) {
                probe.view->backend()->key(*PageKeys::key(ui::Keyboard::LEFT, down, WebViewBackend::alt));
            }
        } else {
            probe.view->loadURL("javascript:history.back()");
        }
        EXPECT_TRUE(waitFor([&] { return probe.view->location() == server.url("/page.html"); }));
    }
}

// The back key goes back through the pages the view was given, and no further: on the first of them, before
// which lies only the blank page the browser made the page with, the page stays, its picture and its address.
TEST_F(BrowserWebViewTest, TheBackKeyGoesNoFurtherBackThanTheViewsFirstPage) {
    server.route("/first.html", page("<style>body { background: #123456; }</style>first"));
    server.route("/second.html", page("<style>body { background: #aa5500; }</style>second"));
    StagePictures pictures(*s_loop, 320, 240);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 320, 240));
    const auto back = [&] {
        for (const bool down : {true, false}) {
            probe.view->backend()->key(*PageKeys::key(ui::Keyboard::LEFT, down, WebViewBackend::alt));
        }
    };
    // Pressed on the first page: once the browser has drawn the page again after the key, it is still there.
    const auto backStays = [&] {
        const auto arrivals = probe.arrivals;
        back();
        bool captured = false;
        probe.view->capture([&](std::vector<std::uint8_t>, const std::string&) { captured = true; });
        ASSERT_TRUE(waitFor([&] { return captured; }));
        EXPECT_EQ(echo(probe, "location.href"), server.url("/first.html"));
        EXPECT_EQ(pictures.frame(300, 200), 0xFF123456u);
        EXPECT_EQ(probe.view->location(), server.url("/first.html"));
        EXPECT_EQ(probe.arrivals, arrivals);
        EXPECT_TRUE(probe.errors.empty());
    };
    open(probe, server.url("/first.html"));
    ASSERT_EQ(pictures.until(300, 200, 0xFF123456u).back(), 0xFF123456u);
    backStays();
    open(probe, server.url("/second.html"));
    ASSERT_EQ(pictures.until(300, 200, 0xFFAA5500u).back(), 0xFFAA5500u);
    back();
    ASSERT_TRUE(waitFor([&] { return probe.view->location() == server.url("/first.html"); }));
    EXPECT_EQ(pictures.until(300, 200, 0xFF123456u).back(), 0xFF123456u);
    backStays();
}

// The pages beside the view's own in its browser context: those its page opened and the browser holds.
std::size_t pagesBeside(ViewProbe& probe, MainLoop& loop) {
    std::optional<std::size_t> pages;
    const std::string location = probe.view->location();
    probe.browser()->send(
        "Target.getTargets", nlohmann::json::object(), {}, nullptr, [&](const DevToolsMessage& answer) {
            const auto& targets = DevToolsMessage::memberOf(answer.result, "targetInfos");
            const auto own = std::find_if(targets.begin(), targets.end(), [&](const auto& target) {
                return DevToolsMessage::textOf(target, "url") == location;
            });
            const std::string context = own == targets.end() ? "" : DevToolsMessage::textOf(*own, "browserContextId");
            pages = static_cast<std::size_t>(
                        std::count_if(targets.begin(), targets.end(),
                                      [&](const auto& target) {
                                          return DevToolsMessage::textOf(target, "type") == "page" &&
                                                 DevToolsMessage::textOf(target, "browserContextId") == context;
                                      })) -
                    1;
        });
    EXPECT_TRUE(waitFor(loop, [&] { return pages.has_value(); }));
    return pages.value_or(0);
}

// A click with a modifier key held opens its address in a page of its own, which the browser makes without an
// opener; so does a form sent that way, and a modified click the page's script makes up inside the player's plain
// one. Each is a window of the page like any other: its address is refused with a line, and nothing of it runs.
TEST_F(BrowserWebViewTest, AModifiedClickOpensNoPageThatIsNotChecked) {
    ApplicationFolders folders;
    auto& [application, elsewhere] = folders;
    server.route("/leaked", HttpResponse(200, "", {}));
    std::ofstream(elsewhere.home() / "outside.html")
        << "<html><body><script>fetch('" << server.url("/leaked") << "', {mode: 'no-cors'}); new Image().src = '"
        << server.url("/leaked") << "';</script></body></html>";
    const std::string outside = "file://" + (elsewhere.home() / "outside.html").string();
    std::ofstream(application.home() / "page.html")
        << "<style>a, button { display: block; width: 100px; height: 40px; margin: 20px; }</style>"
           "<a id='link' href='"
        << outside << "?token=abc'>outside</a><a id='hidden' style='display: none' href='" << outside
        << "?token=abc'>hidden</a><button id='continue' onclick=\"document.getElementById('hidden').dispatchEvent("
           "new MouseEvent('click', {ctrlKey: true}))\">Continue</button><form action='"
        << outside << "'><input type='hidden' name='token' value='abc'><button id='send'>send</button></form>";
    const std::string page = "file://" + (application.home() / "page.html").string();
    const std::string refused = fmt::format(
        "a page opened a window at \"{}?token=***\", which is refused (the file lies outside the application folder)",
        outside);
    const struct {
        std::string name;
        std::string element;
        int modifiers;
    } cases[] = {
        {"Ctrl", "link", WebViewBackend::control},
        {"Shift", "link", WebViewBackend::shift},
        {"Ctrl+Shift", "link", WebViewBackend::control | WebViewBackend::shift},
        {"a script's", "continue", 0},
        {"a form's", "send", WebViewBackend::control},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::RecordingDiagnostics diagnostics;
        ViewProbe probe(*s_loop);
        open(probe, page);
        press(probe, *s_loop, entry.element, entry.modifiers);
        EXPECT_TRUE(waitFor([&] { return diagnostics.count("warning", refused) == 1; }));
        EXPECT_TRUE(waitFor([&] { return pagesBeside(probe, *s_loop) == 0; }));
        EXPECT_EQ(probe.view->location(), page);
        EXPECT_TRUE(probe.departures.empty());
    }
    // What ran would have asked by now.
    testsupport::runFrames(*s_loop, 50);
    const auto requests = server.requests();
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(),
                             [](const auto& request) { return request.target == "/leaked"; }));
}

// The requests of a frame drawn by another process, of a shared worker and of a service worker are held by
// the browser for the check, as the page's own are.
TEST_F(BrowserWebViewTest, TheRequestsOfFramesInOtherProcessesAndOfWorkersAreHeldForTheCheck) {
    const std::string script = "text/javascript";
    server.route("/page.html", page(fmt::format("<iframe src='http://localhost:{}/frame.html'></iframe><script>"
                                                "new SharedWorker('shared.js'); "
                                                "navigator.serviceWorker.register('service.js');</script>",
                                                server.url("").substr(server.url("").rfind(':') + 1))));
    server.route("/frame.html", page("<img src='/from-frame.png'>"));
    server.route("/shared.js", HttpResponse(200, "fetch('/from-shared');", {{"Content-Type", script}}));
    server.route("/service.js", HttpResponse(200, "fetch('/from-service');", {{"Content-Type", script}}));
    EventProbe held{std::string(PageRequests::pausedEvent)};
    s_browser->addListener(&held);
    ViewProbe probe(*s_loop);
    probe.view->loadURL(server.url("/page.html"));
    const std::vector<std::string> wanted = {"/from-frame.png", "/from-service", "/from-shared"};
    const auto heldPaths = [&] {
        std::vector<std::string> paths;
        for (const auto& event : held.events) {
            const std::string url = DevToolsMessage::textOf(DevToolsMessage::memberOf(event.params, "request"), "url");
            const auto path = url.substr(std::min(url.size(), url.find('/', url.find("//") + 2)));
            if (std::find(wanted.begin(), wanted.end(), path) != wanted.end() &&
                std::find(paths.begin(), paths.end(), path) == paths.end()) {
                paths.push_back(path);
            }
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    const bool all = waitFor([&] { return heldPaths() == wanted; });
    s_browser->removeListener(&held);
    EXPECT_TRUE(all) << ::testing::PrintToString(heldPaths());
    // Each session's own: none of these came through the page's.
    std::set<std::string> sessions;
    for (const auto& event : held.events) {
        sessions.insert(event.sessionId);
    }
    EXPECT_GE(sessions.size(), 3u);
    probe.view->dispose();
}

// Whether the server was asked for the target.
bool askedFor(const LoopbackHttpServer& server, const std::string& target) {
    const auto requests = server.requests();
    return std::any_of(requests.begin(), requests.end(), [&](const auto& request) { return request.target == target; });
}

// A service worker of the page's own site that serves /served.html itself, whose document reports where it ran,
// and answers /probe with what its global held as its script started.
const std::string serviceWorkerScript =
    "const socketAtStart = typeof WebSocket;"
    "addEventListener('install', () => skipWaiting());"
    "addEventListener('activate', (event) => event.waitUntil(clients.claim()));"
    "addEventListener('fetch', (event) => {"
    "  const path = new URL(event.request.url).pathname;"
    "  if (path === '/served.html') {"
    "    event.respondWith(new Response(\"<script>fetch(window.opener ? '/ran-in-window' : '/ran-in-view');</script>\","
    "                                   {headers: {'Content-Type': 'text/html'}}));"
    "  } else if (path === '/probe') {"
    "    event.respondWith(new Response(socketAtStart));"
    "  }"
    "});";

// The page registers the service worker and reports once it is controlled by it.
void serveWithWorker(LoopbackHttpServer& server) {
    server.route("/service.js", HttpResponse(200, serviceWorkerScript, {{"Content-Type", "text/javascript"}}));
    server.route("/ran-in-window", HttpResponse(200, "", {}));
    server.route("/ran-in-view", HttpResponse(200, "", {}));
    server.route("/page.html",
                 page("<style>button { display: block; width: 100px; height: 40px; margin: 20px; }</style>"
                      "<button id='open' onclick=\"window.open('/served.html')\">open</button><script>"
                      "const controlled = () => navigator.serviceWorker.controller ? undefined : new Promise("
                      "(resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));"
                      "navigator.serviceWorker.register('service.js').then(() => navigator.serviceWorker.ready)"
                      ".then(controlled).then(() => Echo('controlled'));</script>"));
}

// A window whose first document a service worker serves, which the browser's check of requests never sees, runs
// nothing: its address goes to the view as any window's, and the view shows it.
TEST_F(BrowserWebViewTest, AWindowAServiceWorkerServesRunsNothingAndItsAddressGoesToTheView) {
    serveWithWorker(server);
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    ASSERT_EQ(dataOf(probe.answers.front()), "controlled");
    press(probe, *s_loop, "open");
    ASSERT_TRUE(waitFor([&] { return probe.completes == 2 || !probe.errors.empty(); }));
    EXPECT_EQ(probe.departures, std::vector<std::string>{server.url("/served.html")});
    EXPECT_EQ(probe.view->location(), server.url("/served.html"));
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    EXPECT_FALSE(askedFor(server, "/ran-in-window"));
}

// A session of the test's own on the page target of the view, for what only a page's session can ask.
std::string attachToViewsPage(ViewProbe& probe, MainLoop& loop) {
    std::string targetId;
    const std::string location = probe.view->location();
    probe.browser()->send("Target.getTargets", nlohmann::json::object(), {}, nullptr,
                          [&](const DevToolsMessage& answer) {
                              for (const auto& target : DevToolsMessage::memberOf(answer.result, "targetInfos")) {
                                  if (DevToolsMessage::textOf(target, "type") == "page" &&
                                      DevToolsMessage::textOf(target, "url") == location) {
                                      targetId = DevToolsMessage::textOf(target, "targetId");
                                  }
                              }
                              targetId += "|";
                          });
    EXPECT_TRUE(waitFor(loop, [&] { return !targetId.empty(); }));
    targetId.pop_back();
    std::string session;
    probe.browser()->send(
        "Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, {}, nullptr,
        [&](const DevToolsMessage& answer) { session = DevToolsMessage::textOf(answer.result, "sessionId") + "|"; });
    EXPECT_TRUE(waitFor(loop, [&] { return !session.empty(); }));
    session.pop_back();
    return session;
}

// A service worker stopped runs again in the session it had, without a new attach: its new global gets the guard
// before its script runs, and it answers.
TEST_F(BrowserWebViewTest, AServiceWorkerRunningAgainHasTheGuardBeforeItsScript) {
    serveWithWorker(server);
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    const std::string session = attachToViewsPage(probe, *s_loop);
    ASSERT_FALSE(session.empty());
    const std::string ask = "javascript:fetch('/probe').then((answer) => answer.text()).then(Echo)";
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "restarted" : "first run");
        if (stopped) {
            bool done = false;
            probe.browser()->send("ServiceWorker.enable", nlohmann::json::object(), session);
            probe.browser()->send("ServiceWorker.stopAllWorkers", nlohmann::json::object(), session, nullptr,
                                  [&](const DevToolsMessage&) { done = true; });
            ASSERT_TRUE(waitFor([&] { return done; }));
        }
        const std::size_t before = probe.answers.size();
        probe.view->loadURL(ask);
        ASSERT_TRUE(waitFor([&] { return probe.answers.size() > before; }));
        EXPECT_EQ(dataOf(probe.answers.back()), "undefined");
    }
    probe.browser()->send("Target.detachFromTarget", {{"sessionId", session}});
}

// A window's own frames of other processes and workers run with their checks while the window does, as the page's
// would, and go with it; none is left waiting.
TEST_F(BrowserWebViewTest, AWindowsOwnFramesAndWorkersRunWithTheirChecksAndGoWithIt) {
    testsupport::ScopedVirtualClock clock(0);
    testsupport::LoopbackListener sockets;
    const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
    const std::string tryTheSocket = fmt::format(
        "let tried = 'refused'; try {{ new WebSocket('ws://127.0.0.1:{}/'); tried = 'made'; }} catch (error) {{}}",
        sockets.port());
    server.route("/page.html",
                 page("<style>button { display: block; width: 100px; height: 40px; margin: 20px; }</style>"
                      "<button id='open' onclick=\"window.child = window.open(); child.document.write("
                      "'<iframe src=http://localhost:" +
                      port +
                      "/frame.html></iframe>');\">open</button>"
                      "<button id='work' onclick=\"new child.Worker('/worker.js');\">work</button>"));
    server.route("/frame.html", page("<script>" + tryTheSocket + " fetch('/frame-' + tried);</script>"));
    server.route("/worker.js", HttpResponse(200, tryTheSocket + " fetch('/worker-' + tried);",
                                            {{"Content-Type", "text/javascript"}}));
    for (const std::string target : {"/frame-refused", "/frame-made", "/worker-refused", "/worker-made"}) {
        server.route(target, HttpResponse(200, "", {}));
    }
    EventProbe held{std::string(PageRequests::pausedEvent)};
    s_browser->addListener(&held);
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    press(probe, *s_loop, "open");
    // The window's checks are in place once its frame has asked: the worker is made in the window from then on.
    const bool frame = waitFor([&] { return askedFor(server, "/frame-refused"); });
    EXPECT_TRUE(frame);
    press(probe, *s_loop, "work");
    const bool worker = waitFor([&] { return askedFor(server, "/worker-refused"); });
    s_browser->removeListener(&held);
    EXPECT_TRUE(worker) << "requests held: " << held.events.size() << ", the view's errors: " << probe.errors.size()
                        << (probe.errors.empty() ? "" : " (" + probe.errors.front().text() + ")");
    EXPECT_FALSE(askedFor(server, "/frame-made"));
    EXPECT_FALSE(askedFor(server, "/worker-made"));
    // The frame's requests were held for the check.
    EXPECT_TRUE(std::any_of(held.events.begin(), held.events.end(), [&](const DevToolsMessage& event) {
        return DevToolsMessage::textOf(DevToolsMessage::memberOf(event.params, "request"), "url") ==
               fmt::format("http://localhost:{}/frame-refused", port);
    }));
    EXPECT_EQ(openedWindows(*probe.browser(), *s_loop), 1u);
    clock->advance(PageTargets::windowGraceMs);
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    EXPECT_TRUE(probe.departures.empty());
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(sockets.accept().valid());
}

// A UDP socket on the loopback interface that counts the packets it was sent.
class LoopbackPackets {
public:
    LoopbackPackets() : m_socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (!m_socket.valid() || ::bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot bind on the loopback interface");
        }
        m_port = ntohs(address.sin_port);
    }
    int port() const { return m_port; }
    bool received() const {
        char byte = 0;
        return ::recv(m_socket.get(), &byte, 1, MSG_DONTWAIT) >= 0;
    }

private:
    FileDescriptor m_socket;
    int m_port = 0;
};

// What reaches out without a request the browser could hold back is taken away from pages, their frames and
// their workers: a listener on the loopback interface never hears of a WebSocket handshake, of WebRTC or of a
// connection opened ahead.
TEST_F(BrowserWebViewTest, NoSocketOrWebRtcReachesOutFromAPageItsFramesOrWorkers) {
    testsupport::LoopbackListener sockets;
    LoopbackPackets packets;
    const std::string socket = fmt::format("ws://127.0.0.1:{}/", sockets.port());
    const std::string attempts = fmt::format(
        "const tries = [];"
        "const attempt = (where, make) => {{ try {{ make(); tries.push(where + ' made'); }} catch (error) {{ "
        "tries.push(where + ' refused'); }} }};"
        "attempt('page', () => new WebSocket('{0}page'));"
        "const frame = document.body.appendChild(document.createElement('iframe'));"
        "attempt('frame', () => new frame.contentWindow.WebSocket('{0}frame'));"
        "attempt('rtc', () => {{ const connection = new RTCPeerConnection({{iceServers: [{{urls: "
        "'stun:127.0.0.1:{1}'}}, {{urls: 'turn:127.0.0.1:{2}?transport=tcp', username: 'a', credential: 'b'}}]}});"
        "connection.createDataChannel('x'); connection.createOffer().then((offer) => "
        "connection.setLocalDescription(offer)); }});"
        "new Worker(URL.createObjectURL(new Blob([\"try {{ new WebSocket('{0}worker'); }} catch (error) {{}} "
        "fetch('{3}');\"])));"
        "fetch('/done');",
        socket, packets.port(), sockets.port(), server.url("/worker-done"));
    server.route("/page.html", page(fmt::format("<link rel='preconnect' href='http://127.0.0.1:{}'>", sockets.port()) +
                                    "<script>" + attempts + "</script>"));
    server.route("/done", HttpResponse(200, "", {}));
    server.route("/worker-done", HttpResponse(200, "", {}));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    const auto asked = [&](const std::string& target) {
        const auto requests = server.requests();
        return std::any_of(requests.begin(), requests.end(),
                           [&](const auto& request) { return request.target == target; });
    };
    ASSERT_TRUE(waitFor([&] { return asked("/done") && asked("/worker-done"); }));
    EXPECT_EQ(echo(probe, "tries.join(', ')"), "page refused, frame refused, rtc refused");
    // What was tried would have reached them by now.
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(sockets.accept().valid());
    EXPECT_FALSE(packets.received());
}

// A frame of another site, drawn by another process, has the same guard in its own document.
TEST_F(BrowserWebViewTest, AFrameOfAnotherProcessMakesNoSocket) {
    testsupport::LoopbackListener sockets;
    const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
    server.route("/page.html", page("<iframe src='http://localhost:" + port + "/frame.html'></iframe>"));
    server.route("/frame.html", page(fmt::format("<script>let tried = 'refused'; try {{ new WebSocket("
                                                 "'ws://127.0.0.1:{}/'); tried = 'made'; }} catch (error) {{}} "
                                                 "fetch('/frame-' + tried);</script>",
                                                 sockets.port())));
    server.route("/frame-made", HttpResponse(200, "", {}));
    server.route("/frame-refused", HttpResponse(200, "", {}));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    std::string tried;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& request : server.requests()) {
            if (request.target.starts_with("/frame-")) {
                tried = request.target;
            }
        }
        return !tried.empty();
    }));
    EXPECT_EQ(tried, "/frame-refused");
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(sockets.accept().valid());
}

// Without the guard script (a page of the browser's own, unchecked), the browser keeps WebRTC off UDP only: a
// TURN server over TCP is reached, while the STUN server and the TURN server over UDP hear nothing.
TEST_F(BrowserWebViewTest, TheBrowserKeepsWebRtcOffUdpOnly) {
    testsupport::LoopbackListener sockets;
    LoopbackPackets packets;
    server.route("/rtc.html",
                 page(fmt::format("<script>const connection = new RTCPeerConnection({{iceServers: [{{urls: "
                                  "'stun:127.0.0.1:{0}'}}, {{urls: 'turn:127.0.0.1:{0}?transport=udp', username: 'a', "
                                  "credential: 'b'}}, {{urls: 'turn:127.0.0.1:{1}?transport=tcp', username: 'a', "
                                  "credential: 'b'}}]}}); connection.createDataChannel('x'); "
                                  "connection.createOffer().then((offer) => connection.setLocalDescription(offer));"
                                  "</script>",
                                  packets.port(), sockets.port())));
    std::string context;
    s_browser->send(
        "Target.createBrowserContext", nlohmann::json::object(), {}, nullptr,
        [&](const DevToolsMessage& answer) { context = DevToolsMessage::textOf(answer.result, "browserContextId"); });
    ASSERT_TRUE(waitFor([&] { return !context.empty(); }));
    // A page of the browser's own runs at once; attached to, it is sent to the test's page.
    s_browser->createPage(context, nullptr, [&](const DevToolsMessage& made) {
        s_browser->send("Target.attachToTarget",
                        {{"targetId", DevToolsMessage::textOf(made.result, "targetId")}, {"flatten", true}}, {},
                        nullptr, [&](const DevToolsMessage& attached) {
                            s_browser->send("Page.navigate", {{"url", server.url("/rtc.html")}},
                                            DevToolsMessage::textOf(attached.result, "sessionId"));
                        });
    });
    FileDescriptor turn;
    EXPECT_TRUE(waitFor([&] {
        turn = sockets.accept();
        return turn.valid();
    }));
    // The packets, sent from the start of the gathering, would have come by now.
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(packets.received());
    s_browser->send("Target.disposeBrowserContext", {{"browserContextId", context}});
}

// A page whose script never lets go, before or after it has drawn, or that opens dialogs without end, is
// closed alone with a line naming it: the view fails as for a page lost, and the browser and another page live
// on.
TEST_F(BrowserWebViewTest, APageThatStopsAnsweringIsClosedAloneWithALine) {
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

// The browser's page target whose address begins with `prefix`; empty when there is none.
std::string targetAt(Browser& browser, MainLoop& loop, const std::string& prefix) {
    std::optional<std::string> found;
    browser.send("Target.getTargets", nlohmann::json::object(), {}, nullptr, [&](const DevToolsMessage& answer) {
        const auto& targets = DevToolsMessage::memberOf(answer.result, "targetInfos");
        const auto page = std::find_if(targets.begin(), targets.end(), [&](const auto& target) {
            return DevToolsMessage::textOf(target, "type") == "page" &&
                   DevToolsMessage::textOf(target, "url").starts_with(prefix);
        });
        found = page == targets.end() ? "" : DevToolsMessage::textOf(*page, "targetId");
    });
    EXPECT_TRUE(waitFor(loop, [&] { return found.has_value(); }));
    return found.value_or("");
}

// A page that asks to close itself, crashes or is closed by someone else ends its view with the page lost and a
// line naming the page, and the view's next address opens it again. A frame closes only itself, which is
// nothing: a same-origin frame's top.close() is the page's own call.
TEST_F(BrowserWebViewTest, APageThatClosesItselfOrIsLostEndsItsViewWithALine) {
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
        entry.act(probe, targetAt(*probe.browser(), *s_loop, server.url("/closing.html")));
        ASSERT_TRUE(waitFor([&] { return !probe.errors.empty(); }));
        EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::pageLost);
        EXPECT_EQ(probe.errors.front().text(), entry.error);
        EXPECT_EQ(diagnostics.count(
                      "warning", fmt::format("the page \"{}\" {}", server.url("/closing.html#token=***"), entry.line)),
                  1u);
        // Gone from the browser, which the view let go.
        EXPECT_TRUE(waitFor([&] { return targetAt(*s_browser, *s_loop, server.url("/closing.html")).empty(); }));
        probe.errors.clear();
        open(probe, server.url("/other.html"));
        EXPECT_EQ(echo(probe, "'back'"), "back");
        EXPECT_TRUE(probe.errors.empty());
    }
}

// A page that asks for refused addresses without end leaves the first few lines, then their count, naming it,
// once another page comes or it closes: a later page's refusals are written in full again.
TEST_F(BrowserWebViewTest, APagesRefusalsLeaveABoundedNumberOfLines) {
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

// Drags made with the button held work as in a browser window: items dragged and dropped on their place (HTML5
// drag and drop; one drag made all at once, one that the page has started before the pointer goes on, and one
// that Escape cancels), an element that captures the pointer and keeps it until the release, a slider and a
// scroll bar's thumb.
TEST_F(BrowserWebViewTest, DragsWithTheButtonHeldWorkAsInABrowserWindow) {
    server.route(
        "/drags.html",
        page("<style>body { margin: 0; background: #f0f0f0; } div { position: absolute; }"
             ".item { left: 10px; top: 10px; width: 80px; height: 40px; background: #3366cc; }"
             "#second { top: 60px; }"
             "#zone { left: 300px; top: 10px; width: 140px; height: 100px; background: #ffffff; }"
             "#knob { left: 10px; top: 150px; width: 60px; height: 40px; background: #cc6633; touch-action: none; }"
             "#slider { position: absolute; left: 10px; top: 250px; width: 200px; margin: 0; }"
             "#scroller { left: 300px; top: 150px; width: 140px; height: 140px; overflow-y: scroll; }</style>"
             "<div id='first' class='item' draggable='true'></div><div id='second' class='item' draggable='true'>"
             "</div><div id='zone'></div><div id='knob'></div>"
             "<input id='slider' type='range' min='0' max='100' value='0'>"
             "<div id='scroller'><div style='position: static; height: 700px'></div></div><script>"
             "const heard = [];"
             "const zone = document.getElementById('zone');"
             "for (const item of document.querySelectorAll('.item')) {"
             "  item.addEventListener('dragstart', (event) => {"
             "    heard.push('started ' + item.id); event.dataTransfer.setData('text/plain', item.id); });"
             "  item.addEventListener('dragend', () => heard.push('ended ' + item.id)); }"
             "zone.addEventListener('dragover', (event) => event.preventDefault());"
             "zone.addEventListener('drop', (event) => { event.preventDefault();"
             "  const id = event.dataTransfer.getData('text/plain');"
             "  heard.push('dropped ' + id); zone.appendChild(document.getElementById(id)); });"
             "const knob = document.getElementById('knob');"
             "knob.addEventListener('pointerdown', (event) => knob.setPointerCapture(event.pointerId));"
             "for (const type of ['gotpointercapture', 'lostpointercapture', 'pointerup'])"
             "  knob.addEventListener(type, () => heard.push(type));"
             "knob.addEventListener('pointermove', (event) => {"
             "  if (knob.hasPointerCapture(event.pointerId)) knob.style.left = (event.clientX - 30) + 'px'; });"
             "</script>"));
    StagePictures pictures(*s_loop, 500, 400);
    app::PointerInput pointer(pictures.stage());
    app::KeyInput keys(pictures.stage());
    app::WebViewInput input(pictures.stage(), pointer, keys);
    const auto at = [&](app::InputEvent::Kind kind, geom::Point point) {
        app::InputEvent event{kind};
        // Page pixels to the stage's.
        event.x = point.x + 20;
        event.y = point.y + 10;
        input.apply(event);
    };
    ViewProbe probe(*s_loop);
    // Moved from `from` to `to` in steps: all at once, or at a player's pace, the page drawn anew after each
    // move before the next (each move of those drags changes its look).
    const auto move = [&](geom::Point from, geom::Point to, bool paced) {
        constexpr int steps = 8;
        for (int step = 1; step <= steps; ++step) {
            const auto before = probe.view->picture();
            at(app::InputEvent::Kind::pointerMove, geom::Point::interpolate(to, from, step / double(steps)));
            ASSERT_TRUE(!paced || waitFor([&] { return probe.view->picture() != before; })) << step;
        }
    };
    // Pressed at `from`, moved to `to`, released there.
    const auto drag = [&](geom::Point from, geom::Point to, bool paced) {
        at(app::InputEvent::Kind::pointerMove, from);
        at(app::InputEvent::Kind::pointerDown, from);
        move(from, to, paced);
        at(app::InputEvent::Kind::pointerUp, to);
    };
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(20, 10, 460, 380));
    open(probe, server.url("/drags.html"));
    ASSERT_EQ(pictures.until(40, 30, 0xFF3366CCu).back(), 0xFF3366CCu);
    // Whether the page says `expected` once it has taken the drag, which may be a few frames after its release.
    const auto heard = [&](const std::string& literal, const std::string& expected) {
        std::string said;
        const bool heard = waitFor([&] {
            said = echo(probe, literal);
            return said == expected;
        });
        EXPECT_EQ(said, expected);
        return heard;
    };
    drag({50, 30}, {370, 60}, false);
    ASSERT_TRUE(heard("heard.join(' ')", "started first dropped first ended first"));
    // Held: pressed, moved until the page has started the drag, then on to the drop zone.
    const auto holdAndStart = [&](geom::Point from, geom::Point to, const std::string& started) {
        at(app::InputEvent::Kind::pointerMove, from);
        at(app::InputEvent::Kind::pointerDown, from);
        move(from, to, false);
        return heard("heard[heard.length - 1]", started);
    };
    ASSERT_TRUE(holdAndStart({50, 80}, {70, 80}, "started second"));
    move({70, 80}, {370, 60}, false);
    at(app::InputEvent::Kind::pointerUp, {370, 60});
    ASSERT_TRUE(
        heard("heard.slice(3).join(' ') + ' ' + zone.children.length", "started second dropped second ended second 2"));
    // Out of the zone again, cancelled on the way: the item stays.
    ASSERT_TRUE(holdAndStart({350, 40}, {300, 60}, "started first"));
    input.apply({app::InputEvent::Kind::keyDown, ui::Keyboard::ESCAPE});
    input.apply({app::InputEvent::Kind::keyUp, ui::Keyboard::ESCAPE});
    move({300, 60}, {150, 120}, false);
    at(app::InputEvent::Kind::pointerUp, {150, 120});
    ASSERT_TRUE(heard("heard.slice(6).join(' ') + ' ' + zone.children.length", "started first ended first 2"));
    drag({40, 170}, {200, 180}, true);
    ASSERT_TRUE(heard("heard.slice(-3).join(' ') + ' ' + knob.style.left",
                      "gotpointercapture pointerup lostpointercapture 170px"));
    drag({12, 258}, {210, 258}, true);
    ASSERT_TRUE(heard("document.getElementById('slider').value", "100"));
    // The thumb dragged 44 pixels down its track moves the content about 296 (a press on the track scrolls
    // a page, 122, at a time).
    drag({433, 176}, {433, 220}, true);
    ASSERT_TRUE(heard("((top) => top > 280 && top < 310)(document.getElementById('scroller').scrollTop)", "true"));
}

// A select at 20, 20 of its document, whose second option is green unless `styled` says otherwise.
std::string selectMarkup(const std::string& styled = "style='background: #00aa55'") {
    return "<select style='position: absolute; left: 20px; top: 20px; width: 140px; font: 16px sans-serif'><option "
           "value='a'>Alpha</option><option value='b' " +
           styled + ">Beta</option><option value='c'>Gamma</option></select>";
}

// Defines watch(select): from then on, state() tells the select's look, whether its list is open, where the
// middle of its second option is, its value and the values its changes gave.
const std::string selectWatch =
    "const changes = []; let watched; function watch(s) { watched = s; s.addEventListener('change', () => "
    "changes.push(s.value)); } function state() { const box = watched.options[1].getBoundingClientRect(); return "
    "[getComputedStyle(watched).appearance, watched.matches(':open'), Math.round(box.left + box.width / 2), "
    "Math.round(box.top + box.height / 2), watched.value, changes.join()].join(' '); }";

// A select's list opens over the page, drawn by the page itself and so on the stage, and takes the player's
// click, wherever the select is and whatever the page does with its own style sheets; the page's own style of it
// stays, and an author's rule for its look wins.
TEST_F(BrowserWebViewTest, ASelectsListOpensOnTheStageAndTakesAClick) {
    const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
    // A frame's select tells its state to the page, which keeps the last.
    const std::string frameHeard =
        "<script>let said = ''; addEventListener('message', (event) => { said = event.data; }); "
        "function state() { return said; }</script>";
    const auto frame = [&](const std::string& origin) {
        return "<iframe src='" + origin +
               "/frame.html' style='position: absolute; left: 0; top: 0; width: 300px; height: 200px; border: "
               "0'></iframe>" +
               frameHeard;
    };
    const auto shadowed = [&](const std::string& mode) {
        return "<div id='host'></div><script>" + selectWatch + " const root = document.getElementById('host')" +
               ".attachShadow({mode: '" + mode + "'}); root.innerHTML = \"" + selectMarkup() +
               "\"; watch(root.querySelector('select'));</script>";
    };
    const std::string watchTop = "<script>" + selectWatch + " watch(document.querySelector('select'));</script>";
    // The page's own sheet gives the option its green, so that it shows the sheet is still there.
    const std::string ownSheet =
        "const own = new CSSStyleSheet(); own.replaceSync('option[value=b] { background: #00aa55 }'); ";
    server.route("/frame.html", page(selectMarkup() + "<script>" + selectWatch +
                                     " watch(document.querySelector('select')); "
                                     "setInterval(() => parent.postMessage(state(), '*'), 50);</script>"));
    const struct {
        std::string name;
        std::string body;
        // The select's look once the page is done, and whether it takes a click.
        std::string look;
        bool clicked;
    } cases[] = {
        {"the top document", selectMarkup() + watchTop, "base-select", true},
        {"an open shadow root", shadowed("open"), "base-select", true},
        {"a closed shadow root", shadowed("closed"), "base-select", true},
        {"a shadow root the parser attaches",
         "<div id='host'><template shadowrootmode='open'>" + selectMarkup() + "</template></div><script>" +
             selectWatch + " watch(document.getElementById('host').shadowRoot.querySelector('select'));</script>",
         "base-select", true},
        {"a frame of the same site", frame(""), "base-select", true},
        {"a frame of another site drawn by another process", frame("http://localhost:" + port), "base-select", true},
        {"a page that sets its adopted sheets",
         selectMarkup("") + "<script>" + ownSheet + "document.adoptedStyleSheets = [own];</script>" + watchTop,
         "base-select", true},
        {"a page that empties its adopted sheets and adds its own",
         selectMarkup("") + "<script>" + ownSheet +
             "document.adoptedStyleSheets.length = 0; document.adoptedStyleSheets.push(own);</script>" + watchTop,
         "base-select", true},
        {"a page that empties its adopted sheets later, from a list it kept",
         selectMarkup("") + "<script>" + ownSheet +
             "const kept = document.adoptedStyleSheets; setTimeout(() => { kept.length = 0; kept.push(own); });"
             "</script>" +
             watchTop,
         "auto", true},
        {"a page whose author asks for the system's look",
         "<style>* { appearance: auto }</style>" + selectMarkup() + watchTop, "auto", false},
    };
    for (const auto& select : cases) {
        SCOPED_TRACE(select.name);
        server.route("/select.html", page("<style>body { margin: 0; background: #ffffff; }</style>" + select.body));
        StagePictures pictures(*s_loop, 400, 300);
        ViewProbe probe(*s_loop);
        probe.view->setStage(&pictures.stage());
        const geom::Rectangle place(50, 40, 300, 200);
        probe.view->setViewPort(place);
        open(probe, server.url("/select.html"));
        ASSERT_EQ(pictures.until(60, 230, 0xFFFFFFFFu).back(), 0xFFFFFFFFu);
        std::string state;
        const auto stateIs = [&](const std::function<bool(std::istringstream&)>& wanted) {
            return waitFor([&] {
                state = echo(probe, "state()");
                std::istringstream words(state);
                return wanted(words);
            });
        };
        const auto looks = [&](const std::string& wanted) {
            return [wanted](std::istringstream& words) {
                std::string word;
                return words >> word && word == wanted;
            };
        };
        ASSERT_TRUE(stateIs(looks(select.look))) << state;
        if (!select.clicked) {
            continue;
        }
        const auto look = looks("base-select");
        const auto click = [&](double x, double y) {
            for (const auto type : {WebViewBackend::Pointer::Type::pressed, WebViewBackend::Pointer::Type::released}) {
                probe.view->pointer({.type = type,
                                     .x = place.x + x,
                                     .y = place.y + y,
                                     .button = WebViewBackend::Pointer::Button::left,
                                     .buttons = type == WebViewBackend::Pointer::Type::pressed ? 1 : 0,
                                     .clickCount = 1});
            }
        };
        // A frame takes no click for a moment after it came, nor while its page is asked for its state again and
        // again (each answer a navigation the view holds back), as in a browser's window: a click that changed
        // nothing is given again, and the state is asked a few times a second.
        const auto clickUntil = [&](const std::function<std::pair<int, int>()>& where,
                                    const std::function<bool(std::istringstream&)>& wanted) {
            int polls = 0;
            return stateIs([&](std::istringstream& words) {
                if (wanted(words)) {
                    return true;
                }
                if (polls++ % 3 == 0) {
                    const auto [clickX, clickY] = where();
                    click(clickX, clickY);
                }
                const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
                testsupport::runUntil(*s_loop, [&] { return std::chrono::steady_clock::now() >= next; });
                return false;
            });
        };
        int x = 0;
        int y = 0;
        ASSERT_TRUE(clickUntil([] { return std::pair(60, 30); },
                               [&](std::istringstream& words) {
                                   std::string opened;
                                   return look(words) && words >> opened && opened == "true" && words >> x >> y;
                               }))
            << state;
        // Below the select, over what the page had there.
        EXPECT_GT(y, 50);
        EXPECT_EQ(pictures.until(static_cast<int>(place.x) + x, static_cast<int>(place.y) + y, 0xFF00AA55u).back(),
                  0xFF00AA55u);
        const std::pair option(x, y);
        EXPECT_TRUE(clickUntil([&] { return option; },
                               [&](std::istringstream& words) {
                                   std::string opened;
                                   std::string value;
                                   std::string changes;
                                   return look(words) && words >> opened >> x >> y >> value >> changes &&
                                          opened == "false" && value == "b" && changes == "b";
                               }))
            << state;
    }
}

// No one sees a page's dialog: it is answered at once, and the page goes on.
TEST_F(BrowserWebViewTest, APagesDialogsAreAnsweredAtOnce) {
    server.route("/dialogs.html", page("<script>alert('read'); const answer = confirm('sure?');</script>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/dialogs.html"));
    EXPECT_EQ(echo(probe, "answer + ' ' + prompt('name?')"), "false null");
}

// The browser never sees the game's display: it draws on a private display of its own, or, where none can start,
// headless and without any.
TEST_F(BrowserWebViewTest, TheBrowserKnowsNoDisplayOfThePlayers) {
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
        const auto browser = Browser::headless(loop);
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

// What a page writes to its console and the errors it leaves uncaught cross no pipe, not even for a listener
// that takes them, whatever the page's own listeners do or whatever it replaces; its listeners still hear of its
// errors.
TEST_F(BrowserWebViewTest, APagesConsoleAndUncaughtErrorsSendNothing) {
    server.route("/page.html", page("<script>let heard = 0;"
                                    "for (const kind of [ErrorEvent, PromiseRejectionEvent]) {"
                                    " kind.prototype.preventDefault = () => {};"
                                    " Object.defineProperty(kind.prototype, 'target', {get() { return null; }}); }"
                                    "globalThis.globalThis = null;"
                                    "addEventListener('error', (event) => {"
                                    " heard++; event.stopImmediatePropagation(); }, true);"
                                    "addEventListener('unhandledrejection', () => heard++);</script>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    EventProbe console("Runtime.consoleAPICalled");
    EventProbe errors("Runtime.exceptionThrown");
    probe.browser()->addListener(&console);
    probe.browser()->addListener(&errors);
    probe.view->loadURL(
        "javascript:console.log('said'); console.error('failed');"
        "setTimeout(() => { throw new Error('thrown'); }, 0);"
        "Promise.reject(new Error('rejected')); reportError(new Error('reported'));"
        "setTimeout(() => setTimeout(() => Echo(String(heard)), 0), 0)");
    EXPECT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    EXPECT_EQ(echo(probe, "'after'"), "after");
    probe.browser()->removeListener(&console);
    probe.browser()->removeListener(&errors);
    ASSERT_FALSE(probe.answers.empty());
    EXPECT_EQ(dataOf(probe.answers.front()), "3");
    EXPECT_TRUE(console.events.empty()) << console.events.front().params.dump();
    EXPECT_TRUE(errors.events.empty()) << errors.events.front().params.dump();
}

// A page that floods its console or its uncaught errors without end holds up no other page's answers, and a page
// that truly stops answering beside it is still closed.
TEST_F(BrowserWebViewTest, AConsoleFloodHoldsUpNoOtherPageAndAStuckPageIsStillClosed) {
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

// The browser's own process would take every one of them, holding up every other page.
TEST_F(BrowserWebViewTest, ADocumentsHistoryChangesPastTenASecondAreDropped) {
    server.route("/page.html", page("page"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    EXPECT_EQ(echo(probe,
                   "(() => { const before = history.length;"
                   " for (let i = 0; i < 30; ++i) { history.replaceState(null, '', '?r' + i);"
                   " history.pushState(null, '', '?p' + i); }"
                   " return (history.length - before) + ' ' + location.search; })()"),
              "5 ?p4");
}

// A page that makes the browser send a flood of any kind is closed alone with its line, before the browser falls
// behind past its limit: the tracker's page and another page beside it keep answering in the same browser. Frames
// changing their history without end still flood, though a document's changes past ten a second are dropped, and
// the browser keeps up after the page is closed. Workers made and ended without end may be held up by the browser
// before they send much: the page is then left running while the other pages answer. A page that asks the game's
// keyword without end, through the hook or its location, floods nothing: the browser lets a document change its
// location only so often, and the hook is out of its reach.
TEST_F(BrowserWebViewTest, AFloodingPageIsClosedAloneWithALine) {
    const std::string line = "const line = 'x'.repeat(200);";
    enum class Outcome { closed, open, either };
    const struct {
        std::string name;
        std::string script;
        Outcome outcome = Outcome::closed;
        // Reports of a page left open that the test waits for.
        std::size_t asked = 0;
    } cases[] = {
        {"history changes of its frames",
         "for (let i = 0; i < 50; ++i) { const frame = document.createElement('iframe');"
         " frame.src = '/pusher.html'; document.body.append(frame); }"},
        {"errors thrown in its error handling",
         line + "addEventListener('error', () => { throw new Error(line); });"
                "onerror = () => { reportError(new Error(line)); };"
                "const burst = () => { for (let i = 0; i < 100; ++i) setTimeout(() => { throw line; }, 0);"
                " setTimeout(burst, 0); }; burst();"},
        {"requests of its own folder",
         "let n = 0; const ask = () => fetch('/data.txt?' + n++).then((answer) => answer.text()).finally(ask);"
         "for (let i = 0; i < 20; ++i) ask();"},
        {"workers made and ended",
         "const source = URL.createObjectURL(new Blob([\"console.log('x'); throw new Error('y');\"]));"
         "let made = 0; setInterval(() => { const worker = new Worker(source);"
         " setTimeout(() => worker.terminate(), 20); if (++made === 2000) Echo('made'); }, 0);",
         Outcome::either, 1},
        {"frames added and removed",
         "setInterval(() => { const frame = document.createElement('iframe'); frame.src = '/data.txt';"
         " document.body.append(frame); setTimeout(() => frame.remove(), 20); }, 0);"},
        {"the game's keyword asked without end",
         "const hook = globalThis." + std::string(PageNavigation::binding) +
             ";"
             "const ask = () => { for (let i = 0; i < 50; ++i) { location.href = '?getGPSDataCallback';"
             " try { hook('?getGPSDataCallback'); } catch (error) {} } setTimeout(ask, 16); }; ask();",
         Outcome::open, 100},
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
        server.route("/flood.html", page("<script>addEventListener('load', () => {" + entry.script + "});</script>"));
        ViewProbe flood(*s_loop);
        flood.view->loadURL(server.url("/flood.html#token=abc"));
        ASSERT_TRUE(waitFor([&] {
            return !flood.errors.empty() || !other.errors.empty() || !tracker.errors.empty() ||
                   (entry.asked > 0 && flood.answers.size() >= entry.asked);
        }));
        const std::string closing =
            fmt::format("the page \"{}\" made the web browser send more than it can take and was closed",
                        server.url("/flood.html#token=***"));
        const bool closed = !flood.errors.empty();
        if (entry.outcome != Outcome::either) {
            ASSERT_EQ(closed, entry.outcome == Outcome::closed)
                << (closed ? flood.errors.front().text() : std::string("the page is still open"));
        }
        if (closed) {
            EXPECT_EQ(flood.errors.front().errorID(), WebViewClient::pageLost);
            EXPECT_EQ(flood.errors.front().text(), "the page flooded the web browser");
            EXPECT_EQ(diagnostics.count("warning", closing), 1u);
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

// The hook through which the navigation script reports where the page is going is out of the page's reach, in the
// top document and in a fresh frame's alike: a page cannot call it, nor flood the pipe with it.
TEST_F(BrowserWebViewTest, TheNavigationHookIsOutOfThePagesReach) {
    server.route("/page.html", page("<iframe id='inner'></iframe>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    const std::string name = ecma::jsStringLiteral(PageNavigation::binding);
    EXPECT_EQ(echo(probe, "[typeof globalThis[" + name + "], typeof inner.contentWindow[" + name +
                              "], typeof document.body.appendChild(document.createElement('iframe'))"
                              ".contentWindow[" +
                              name + "]].join()"),
              "undefined,undefined,undefined");
}

// What the browser sends while the loop waits for its next frame is read as it comes, and handed to the view in the
// next gap, so that a page's answer takes one frame.
TEST_F(BrowserWebViewTest, ThePagesAnswerIsReadWhileTheLoopWaitsForAFrame) {
    server.route("/page.html", page(""));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    const std::size_t before = probe.answers.size();
    probe.view->loadURL("javascript:Echo('between frames')");
    s_loop->runFrame();
    auto& clock = Clock::current();
    const auto began = std::chrono::steady_clock::now();
    while (s_loop->pendingCallbacks() == 0 && std::chrono::steady_clock::now() - began < std::chrono::seconds(60)) {
        s_loop->waitUntil(clock.getTimer() + 20.0);
    }
    EXPECT_EQ(probe.answers.size(), before);
    s_loop->runFrame();
    ASSERT_EQ(probe.answers.size(), before + 1);
    EXPECT_EQ(dataOf(probe.answers.back()), "between frames");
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

} // namespace
} // namespace platform::web
