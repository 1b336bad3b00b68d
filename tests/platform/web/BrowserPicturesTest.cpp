// Pages in the real browser drawn over the stage: their pictures, view ports and sizes.
#include "support/BrowserViews.h"
#include "support/ScopedDisplayServer.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserPicturesTest : public BrowserWebViewTest {};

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
TEST_F(BrowserPicturesTest, AShownPageIsDrawnOverTheStageOnceItHasDrawnAndFollowsItsChanges) {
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
    EXPECT_TRUE(pictures.shownOverStage(30, 20, 0xFF00AA55u));
    probe.view->dispose();
    EXPECT_EQ(pictures.frame(30, 20), StagePictures::stageColour);
}

// A page is laid out at its view port's size: the one set while the page was opening is the one it opens
// at, and each later one lays it out afresh, its resize event fired, nothing of it cut off (a box it keeps in
// its bottom right corner shows there, at its own size).
TEST_F(BrowserPicturesTest, APageIsLaidOutAtItsViewPortsSizeWheneverItChanges) {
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
TEST_F(BrowserPicturesTest, AfterQuickResizesThePageIsShownAtTheLastSize) {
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
TEST_F(BrowserPicturesTest, AViewPortSetWhileThePageIsPreparedIsTheOneItOpensAt) {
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
TEST_F(BrowserPicturesTest, APageWhoseCastIsRefusedIsAskedAgainAndOnlyASecondRefusalIsAFault) {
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
        EXPECT_TRUE(pictures.shownOverStage(30, 20, 0xFF123456u));
        EXPECT_EQ(diagnostics.count("warning", warning), refusals == 2 ? 1u : 0u);
        probe.view->dispose();
    }
}

// The browser may send the first frame of a screencast restarted at a new size before it answers the start (a
// stand-in for it holds the answer back until then): the page, which then stays still, is still shown at the
// new size.
TEST_F(BrowserPicturesTest, APageIsShownAtItsNewSizeWhenItsFirstFrameComesBeforeTheCastIsAnswered) {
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

} // namespace
} // namespace platform::web::browsertest
