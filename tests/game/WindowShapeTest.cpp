// A window of any shape: the scene, the HUD, the answers and the pages share one frame, centred, as tall as the
// design and 800 to 1067 of its units wide, with black bands in equal pairs where the window is wider or taller.
#include "game/Application.h"

#include "game/hud/HudSystem.h"
#include "game/hud/components/HudElement.h"
#include "game/web/WebView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/geom/Rectangle.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "support/ColourSpot.h"
#include "support/FakeWebViews.h"
#include "support/GameFixtures.h"
#include "support/HeadlessPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::geom::Rectangle;
using testsupport::game::ScopedApplication;

// The gate's two ground tiles (content/make_content.py).
constexpr std::uint32_t gateTile = 0x808890;
constexpr std::uint32_t gateTileLight = 0x9098A0;

struct Shape {
    int width;
    int height;
    // Where the frame stands on the stage.
    Rectangle frame;
};

// The frame's worked values: between 4:3 and 1067:600 it is the whole stage; wider, pillars left and right;
// taller, bars above and below.
const std::vector<Shape> shapes{
    {800, 600, {0, 0, 800, 600}},
    {1600, 900, {0, 0, 1600, 900}},
    {1000, 700, {0, 0, 1000, 700}},
    {1280, 781, {0, 0, 1280, 781}},
    {2436, 1125, {(2436 - 1125 * 1067.0 / 600) / 2, 0, 1125 * 1067.0 / 600, 1125}},
    {1600, 600, {(1600 - 1067) / 2.0, 0, 1067, 600}},
    {1000, 1000, {0, 125, 1000, 750}},
};

void expectNear(const Rectangle& actual, const Rectangle& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// What stands in the frame once the avatar is in the gate's scene: the camera's view is the scene's width
// (800 wide, never wider than the scene, which would leave the frame's right part empty), as tall as the
// frame's shape allows; the answers' layer is centred in it and the bag stands in its top right corner.
void expectTheFrameHoldsItAll(const ScopedApplication& app, const Shape& shape) {
    const auto frameNow = app->sceneFrame();
    ASSERT_TRUE(frameNow.has_value());
    expectNear(*frameNow, shape.frame, 0.5);

    const auto& camera = *app->skerrowinEngine->cam;
    const double frameUnits = 600 * shape.frame.width / shape.frame.height;
    EXPECT_NEAR(camera.getSize().x, frameUnits, 0.01);
    EXPECT_NEAR(camera.getRightBottom().x - camera.getPosition().x, 800, 0.01);
    EXPECT_NEAR(camera.getRightBottom().y - camera.getPosition().y, 600 * 800 / frameUnits, 0.01);
    const auto& limits = camera.getLimits();
    EXPECT_GE(camera.getPosition().x, limits.x - 0.01);
    EXPECT_GE(camera.getPosition().y, limits.y - 0.01);
    EXPECT_LE(camera.getRightBottom().x, limits.x + limits.width + 0.01);
    EXPECT_LE(camera.getRightBottom().y, limits.y + limits.height + 0.01);

    const auto answers = app->skerrowinEngine->layerSystem->get("popuplayer");
    ASSERT_NE(answers, nullptr);
    const double answersWidth = answers->utilityWidth.value_or(0);
    const double answersHeight = answers->utilityHeight.value_or(0);
    EXPECT_NEAR(answers->layer->x() + answersWidth / 2, shape.frame.x + shape.frame.width / 2, 0.5);
    EXPECT_NEAR(answers->layer->y() + answersHeight / 2, shape.frame.y + shape.frame.height / 2, 0.5);
    EXPECT_LE(answersWidth, shape.frame.width + 0.5);
    EXPECT_LE(answersHeight, shape.frame.height + 0.5);

    const auto* bag = app->hud->getHudElement("inventory");
    ASSERT_NE(bag, nullptr);
    const Rectangle bounds = bag->skin->getBounds(*app.stage);
    EXPECT_NEAR(bounds.x + bounds.width, shape.frame.x + 0.98 * shape.frame.width, 1.5);
    EXPECT_NEAR(bounds.y, shape.frame.y + 0.02 * shape.frame.height, 1.5);
}

TEST(WindowShapeTest, TheSceneTheAnswersAndTheBagShareTheCentredFrameAtEveryShape) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
        ScopedApplication app(QUORVENT_CONTENT, shape.width, shape.height);
        ASSERT_TRUE(app.frameUntil([&app] { return app->playing(); }));
        app.frame();
        expectTheFrameHoldsItAll(app, shape);
    }
}

// A window resized while the pupil plays takes the new shape at once, and back again.
TEST(WindowShapeTest, AWindowResizedDuringPlayTakesEachShapeInTurn) {
    ScopedApplication app(QUORVENT_CONTENT);
    ASSERT_TRUE(app.frameUntil([&app] { return app->playing(); }));
    app.frame();
    for (const Shape& shape : {shapes[1], shapes[4], shapes[6], shapes[0]}) {
        SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
        app.stage->setSize(shape.width, shape.height);
        app.frame();
        expectTheFrameHoldsItAll(app, shape);
    }
}

// The cellar's scenario fixes the zoom at 1: the scene still fills a wide frame, and the fixed zoom comes back
// when the frame is 4:3 again.
TEST(WindowShapeTest, AZoomTheScenarioFixesStillFillsTheFrame) {
    ScopedApplication app(QUORVENT_CONTENT, 1600, 900);
    ASSERT_TRUE(app.frameUntil([&app] { return app->playing(); }));
    app.frame();
    auto& camera = *app->skerrowinEngine->cam;
    app->setZoomLimits(1, 1);
    camera.setZoomScale(1, true);
    app.frame();
    expectTheFrameHoldsItAll(app, shapes[1]);
    app.stage->setSize(800, 600);
    app.frame();
    expectTheFrameHoldsItAll(app, shapes[0]);
    EXPECT_DOUBLE_EQ(camera.getZoomScale(), 1);
}

// A page stands in the frame, as the scene does, and follows it when the window changes its shape.
TEST(WindowShapeTest, APageCoversTheFrameNotTheBands) {
    ScopedApplication app(QUORVENT_CONTENT, 1000, 1000);
    testsupport::FakeWebViews webViews;
    std::string failure;
    const auto view = web::WebView::create([](const std::string&) {}, [](const std::string&) {}, failure);
    ASSERT_NE(view, nullptr) << failure;
    view->showURL("https://pages.test/p.html", {}, false, false);
    EXPECT_EQ(webViews.page().area, shapes[6].frame);
    app.stage->setSize(2436, 1125);
    ASSERT_TRUE(webViews.page().area.has_value());
    expectNear(*webViews.page().area, shapes[4].frame, 0.5);
    view->dispose();
    platform::MainLoop::instance().runFrame();
}

// The picture as a player sees it: the scene's ground up to the frame's edges, black bands outside them.
class WindowShapePictureTest : public testsupport::game::HeadlessPlay {
protected:
    // Whether every pixel of the columns [left, right) and rows [top, bottom) is black.
    static bool black(const platform::display::BitmapData& picture, int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (picture.getPixel32(x, y) != 0xFF000000u) {
                    return false;
                }
            }
        }
        return true;
    }
    // How many pixels of the gate's ground lie in the columns [left, right) and rows [top, bottom).
    static int ground(const platform::display::BitmapData& picture, int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const std::uint32_t pixel = picture.getPixel32(x, y) & 0xFFFFFFu;
                count += pixel == gateTile || pixel == gateTileLight ? 1 : 0;
            }
        }
        return count;
    }

    void expectBandsAround(const Shape& shape, const std::string& name) {
        const auto shot = picture(name);
        ASSERT_NE(shot, nullptr) << log.problems();
        ASSERT_EQ(shot->width(), shape.width);
        ASSERT_EQ(shot->height(), shape.height);
        // The frame's edge pixels may blend the scene with the band: neither counts them.
        const int left = static_cast<int>(std::ceil(shape.frame.x));
        const int right = static_cast<int>(std::floor(shape.frame.x + shape.frame.width));
        const int top = static_cast<int>(std::ceil(shape.frame.y));
        const int bottom = static_cast<int>(std::floor(shape.frame.y + shape.frame.height));
        const int leftBand = static_cast<int>(std::floor(shape.frame.x));
        const int rightBand = static_cast<int>(std::ceil(shape.frame.x + shape.frame.width));
        const int topBand = static_cast<int>(std::floor(shape.frame.y));
        const int bottomBand = static_cast<int>(std::ceil(shape.frame.y + shape.frame.height));
        EXPECT_TRUE(black(*shot, 0, 0, leftBand, shape.height)) << "the left band";
        EXPECT_TRUE(black(*shot, rightBand, 0, shape.width, shape.height)) << "the right band";
        EXPECT_TRUE(black(*shot, 0, 0, shape.width, topBand)) << "the top band";
        EXPECT_TRUE(black(*shot, 0, bottomBand, shape.width, shape.height)) << "the bottom band";
        // The ground reaches each of the frame's edges: a strip of 8 pixels inside each holds some.
        EXPECT_GT(ground(*shot, left, top, left + 8, bottom), 100) << "at the frame's left edge";
        EXPECT_GT(ground(*shot, right - 8, top, right, bottom), 100) << "at the frame's right edge";
        EXPECT_GT(ground(*shot, left, top, right, top + 8), 100) << "at the frame's top edge";
        EXPECT_GT(ground(*shot, left, bottom - 8, right, bottom), 100) << "at the frame's bottom edge";
    }
};

TEST_F(WindowShapePictureTest, TheGroundFillsTheFrameAndTheBandsComeInEqualPairs) {
    for (const Shape& shape : {shapes[1], shapes[4], shapes[5], shapes[6]}) {
        SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
        {
            ScopedApplication app(QUORVENT_CONTENT, shape.width, shape.height);
            const auto result = play(app, "9900ms mark_wait text\n10000ms screenshot shape.png\n", 900);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->error, "");
        }
        expectBandsAround(shape, "shape.png");
    }
}

TEST_F(WindowShapePictureTest, AScriptedResizeLaysTheFrameOutAgain) {
    {
        ScopedApplication app(QUORVENT_CONTENT);
        const auto result =
            play(app, "9900ms mark_wait text\n10000ms resize 2436 1125\n10100ms screenshot resized.png\n", 900);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->error, "");
    }
    expectBandsAround(shapes[4], "resized.png");
}

} // namespace
