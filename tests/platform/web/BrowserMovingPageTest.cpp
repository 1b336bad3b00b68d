// A page that moves, shown over the stage, when its view port changes.
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform::web::browsertest {
namespace {

class BrowserMovingPageTest : public BrowserWebViewTest {};

// A page whose ball moves every frame is laid out at each new size of its view port, and takes a click where its
// button shows. Its exact picture is asked for just before each change, as the view does whenever the page stays
// still a moment: the browser, taking it, would set the page's old size back.
TEST_F(BrowserMovingPageTest, APageThatMovesIsLaidOutAtEachNewSizeAndTakesClicksWhereItShows) {
    server.route("/moving.html",
                 page("<style>body { margin: 0; background: #123456; } #ball { position: fixed; left: 0; top: 0; "
                      "width: 20px; height: 20px; background: #ffcc00; } #continue { position: fixed; right: 0; "
                      "bottom: 0; width: 16px; height: 16px; padding: 0; border: 0; background: #aa0055; }</style>"
                      "<div id='ball'></div><button id='continue'></button>"
                      "<script>let step = 0; const ball = document.getElementById('ball');"
                      "(function move() { ball.style.left = (++step % 100) + 'px'; requestAnimationFrame(move); })();"
                      "document.getElementById('continue').addEventListener('click', () => "
                      "Echo('continue at ' + innerWidth + 'x' + innerHeight));</script>"));
    StagePictures pictures(*s_loop, 1280, 800);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 800, 600));
    open(probe, server.url("/moving.html"));
    const std::vector<geom::Rectangle> ports{geom::Rectangle(0, 0, 800, 600),   geom::Rectangle(0, 0, 1280, 760),
                                             geom::Rectangle(40, 20, 640, 480), geom::Rectangle(100, 50, 1067, 600),
                                             geom::Rectangle(0, 0, 200, 150),   geom::Rectangle(0, 20, 1280, 720)};
    for (std::size_t index = 0; index < ports.size(); ++index) {
        const geom::Rectangle& port = ports[index];
        SCOPED_TRACE(testing::Message() << port.width << " x " << port.height);
        if (index > 0) {
            probe.view->backend()->capture([](std::vector<std::uint8_t>, const std::string&) {});
            probe.view->setViewPort(port);
        }
        // The button at its own size in the port's corner, the page's ground beside it: a picture laid out at
        // another size, stretched, puts its edges elsewhere.
        const int right = static_cast<int>(port.x + port.width);
        const int bottom = static_cast<int>(port.y + port.height);
        int frames = 0;
        const bool laidOut = waitFor([&] {
            ++frames;
            return StagePictures::near(pictures.frame(right - 2, bottom - 2), 0xFFAA0055u) &&
                   StagePictures::near(pictures.frame(right - 14, bottom - 14), 0xFFAA0055u) &&
                   StagePictures::near(pictures.frame(right - 20, bottom - 8), 0xFF123456u) &&
                   StagePictures::near(pictures.frame(right - 8, bottom - 20), 0xFF123456u);
        });
        ASSERT_TRUE(laidOut) << "not laid out at the new size after " << frames << " frames";
        const std::size_t answers = probe.answers.size();
        // In the page's own pixels, where the button shows once the page has the port's size. On the browser's
        // display a click given the moment the new size shows may be lost: it is given again until one is taken.
        int clicks = 0;
        auto next = std::chrono::steady_clock::now();
        const bool taken = waitFor([&] {
            if (probe.answers.size() > answers) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= next) {
                clickAt(probe, geom::Point(port.width - 8, port.height - 8));
                ++clicks;
                next = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            }
            return false;
        });
        ASSERT_TRUE(taken) << "none of " << clicks << " clicks was taken";
        EXPECT_EQ(dataOf(probe.answers.back()), "continue at " + std::to_string(static_cast<int>(port.width)) + "x" +
                                                    std::to_string(static_cast<int>(port.height)));
    }
    probe.view->dispose();
}

} // namespace
} // namespace platform::web::browsertest
