// Pages in the real browser: loading, calls and answers, navigations, errors and the check of addresses.
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserPagesTest : public BrowserWebViewTest {};

TEST_F(BrowserPagesTest, APageLoadsAndCompletes) {
    ASSERT_TRUE(StageWebView::isSupported());
    server.route("/page.html", page("a page"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    EXPECT_EQ(probe.completes, 1);
    EXPECT_EQ(probe.arrivals, std::vector<std::string>{server.url("/page.html")});
    EXPECT_EQ(probe.view->location(), server.url("/page.html"));
    EXPECT_TRUE(probe.departures.empty());
}

TEST_F(BrowserPagesTest, AJavascriptCallRunsInThePageWhichReportsItsResult) {
    server.route("/page.html", page(""));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    // The code is run as it stands: an escape meant for addresses stays what it is.
    EXPECT_EQ(echo(probe, "'100%25 ' + (6 * 7)"), "100%25 42");
    EXPECT_EQ(probe.completes, 1);
}

TEST_F(BrowserPagesTest, HostileTextsStayInsideTheirLiteral) {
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

TEST_F(BrowserPagesTest, AKeywordNavigationIsCancelledWithItsAddressDelivered) {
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

TEST_F(BrowserPagesTest, ANavigationAllowedGoesAhead) {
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

TEST_F(BrowserPagesTest, TwoViewsAtOnceEachHearTheirOwnPageInTheirOwnBrowser) {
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
    // Each in a browser of its own.
    EXPECT_NE(first.browser()->pid(), second.browser()->pid());
}

TEST_F(BrowserPagesTest, APageThatCannotBeLoadedIsAnError) {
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
TEST_F(BrowserPagesTest, AnElementIsLocatedOnTheStageAndThePagePicturedAsDrawn) {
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
TEST_F(BrowserPagesTest, EveryRequestOfAPagePassesTheCheckOfAddresses) {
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

TEST_F(BrowserPagesTest, FilePagesOfTheApplicationFolderLoad) {
    testsupport::TempHome folder;
    Folders::setApplication(folder.home());
    const auto file = folder.home() / "page.html";
    std::ofstream(file) << "<html><body>a file</body></html>";
    ViewProbe probe(*s_loop);
    open(probe, "file://" + file.string());
    EXPECT_EQ(probe.view->location(), "file://" + file.string());
    Folders::setApplication({});
}

// A page that floods the console costs the game nothing it does not read: a listener is handed only the
// events it takes.
TEST_F(BrowserPagesTest, EventsNoListenerTakesAreNotHandedOver) {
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

// What the browser sends while the loop waits for its next frame is read as it comes, and handed to the view in the
// next gap, so that a page's answer takes one frame.
TEST_F(BrowserPagesTest, ThePagesAnswerIsReadWhileTheLoopWaitsForAFrame) {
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

} // namespace
} // namespace platform::web::browsertest
