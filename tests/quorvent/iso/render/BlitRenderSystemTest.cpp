/*
 * Runs whole engine frames and reads back the pixels that the system has drawn into its texture.
 * The fixture connects a camera, a layer and an engine to the renderer. Tests add small squares of
 * one colour, call engine.update and look at single pixels, so nothing is checked on the texture
 * before a frame has run. A pixel that nothing has touched reads 0 unless a background colour is
 * set.
 */
#include "quorvent/iso/render/BlitRenderSystem.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/RefPoint.h"
#include "support/FrameModels.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::iso::render {
namespace {

using components::Render;
using core::entity::Entity;
using standard::camera::Camera;
using standard::components::Display;
using standard::components::Position2d;

// ARGB values with full alpha, so a drawn pixel cannot be mistaken for the 0 of an untouched one.
constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t blue = 0xFF0000FFu;
constexpr std::uint32_t background = 0xFF101010u;

// A camera showing the scene from (0, 0) at zoom 1 in a view of 100 x 100 pixels.
class BlitRenderFixture : public testing::Test {
protected:
    // The system joins with a view of 100 x 100, but a test may still change the view or the
    // requested size afterwards: the next update takes it up.
    BlitRenderFixture() {
        viewOf(100, 100);
        renderer.setActiveCamera(camera);
        engine.addSystem(renderer, 80);
    }

    // Centring on half the size puts the top left corner of the view on scene point (0, 0), so at
    // zoom 1 scene and view coordinates are equal.
    void viewOf(double width, double height) {
        camera->setSize(width, height);
        camera->centerOn(width / 2, height / 2, true);
    }

    // A 4 x 4 square of one colour at (x, y), image offset (0, 0).
    std::shared_ptr<Display> square(std::uint32_t colour, std::int32_t renderIndex, double x, double y) {
        auto display = std::make_shared<Display>();
        display->init(std::make_shared<Display::Image>(
            std::make_shared<display::img::ImageBitmap>(testsupport::frames::solidBitmap(4, 4, colour))));
        display->renderIndex = renderIndex;
        auto entity = std::make_shared<Entity>("e" + std::to_string(m_made++));
        entity->add(std::make_shared<Render>()).add(std::make_shared<Position2d>(x, y, 0)).add(display);
        engine.addEntity(entity);
        return display;
    }

    [[nodiscard]] std::uint32_t pixel(int x, int y) const { return renderer.texture()->getPixel32(x, y); }

    // Members are built in this order: the clock exists before the camera and the engine, and the
    // layer before the renderer that takes it.
    testsupport::ScopedVirtualClock clock;
    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    core::Engine engine;
    BlitRenderSystem renderer{layer};
    int m_made = 0;
};

TEST_F(BlitRenderFixture, TheBitmapTakesTheViewSizeAndJoinsTheLayer) {
    engine.update(0.1);
    EXPECT_EQ(renderer.texture()->width(), 100);
    EXPECT_EQ(renderer.texture()->height(), 100);
    ASSERT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(layer->getChildAt(0), renderer.renderBitmap());
    EXPECT_EQ(renderer.renderBitmap()->bitmapData(), renderer.texture());
    engine.removeSystem(renderer);
    EXPECT_EQ(layer->numChildren(), 0);
}

struct SizeCase {
    double viewWidth;
    double viewHeight;
    std::int32_t requestedWidth;
    std::int32_t requestedHeight;
    int width;
    int height;
};

class BlitTextureSize : public BlitRenderFixture, public testing::WithParamInterface<SizeCase> {};

// Limits act on each side separately, so a request of 9000 x 20 becomes 4096 x 20 and its
// proportions are not kept.
TEST_P(BlitTextureSize, IsTheRequestOrTheViewWithinLimits) {
    const SizeCase& size = GetParam();
    viewOf(size.viewWidth, size.viewHeight);
    renderer.setTextureDimension(size.requestedWidth, size.requestedHeight);
    engine.update(0.1);
    EXPECT_EQ(renderer.texture()->width(), size.width);
    EXPECT_EQ(renderer.texture()->height(), size.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlitTextureSize,
                         testing::Values(SizeCase{5000, 3000, 0, 0, 4096, 3000}, // clamped to the largest side
                                         SizeCase{800, 600, 0, 500, 800, 600},   // half a request follows the view
                                         SizeCase{800, 600, 400, 300, 400, 300}, // a full request wins
                                         SizeCase{800, 600, 9000, 20, 4096, 20}, // requests are clamped too
                                         SizeCase{100.5, 99.4, 0, 0, 101, 99},   // nearest pixel, halves up
                                         SizeCase{0.2, 0, 0, 0, 1, 1}));         // never below one pixel

TEST_F(BlitRenderFixture, AHigherRenderIndexIsDrawnOver) {
    // The higher index is added first, so red wins by its index and not by being added last. Both
    // squares cover pixels 10 to 13.
    square(red, 5, 10, 10);
    square(blue, 2, 10, 10);
    engine.update(0.1);
    EXPECT_EQ(pixel(11, 11), red);
}

TEST_F(BlitRenderFixture, InvisibleEntitiesAreSkipped) {
    square(blue, 1, 10, 10);
    // With index 2 red would cover blue if it were drawn at all.
    square(red, 2, 10, 10)->visible = false;
    engine.update(0.1);
    EXPECT_EQ(pixel(11, 11), blue);
}

TEST_F(BlitRenderFixture, ImagesAreDrawnThroughTheCamera) {
    camera->setZoomScale(2, true);
    camera->centerOn(30, 30, true); // view of 50 x 50 scene pixels from (5, 5)
    // The square lands at (10 - 5) * 2 = 10 and is 4 * 2 = 8 pixels wide. It fills pixels 10 to
    // 17, which makes 9 and 18 the nearest ones outside.
    square(red, 0, 10, 10);
    engine.update(0.1);
    EXPECT_EQ(pixel(10, 10), red);
    EXPECT_EQ(pixel(17, 17), red);
    EXPECT_EQ(pixel(18, 18), 0u);
    EXPECT_EQ(pixel(9, 9), 0u);
}

TEST_F(BlitRenderFixture, ARequestedSizeFitsTheViewIntoTheBitmap) {
    viewOf(800, 600);
    // The bitmap is half the view on both sides, which gives the scale of 0.5. Scene position 100
    // falls on pixel 50 and the side of 4 shrinks to 2, so 50 and 51 are red and 52 is free.
    renderer.setTextureDimension(400, 300);
    square(red, 0, 100, 100);
    engine.update(0.1);
    EXPECT_DOUBLE_EQ(camera->textureRenderScale, 0.5);
    EXPECT_EQ(pixel(50, 50), red);
    EXPECT_EQ(pixel(51, 51), red);
    EXPECT_EQ(pixel(52, 52), 0u);
}

TEST_F(BlitRenderFixture, EarlierFramesStayUnlessClearedEachFrame) {
    renderer.setBgTextureColor(background);
    const auto moving = square(red, 0, 10, 10);
    engine.update(0.1);
    // The offset of 20 moves the new image to pixels 30 to 33 and uncovers the old place. Nothing
    // repaints that place, so the red of the first frame is still there after the next update.
    moving->setImage(std::make_shared<Display::Image>(
        std::make_shared<display::img::ImageBitmap>(testsupport::frames::solidBitmap(4, 4, blue)), 20, 0));
    engine.update(0.1);
    EXPECT_EQ(pixel(11, 11), red);
    renderer.clearEachFrame = true;
    engine.update(0.1);
    // Clearing fills with the background colour set above, not with 0.
    EXPECT_EQ(pixel(11, 11), background);
    EXPECT_EQ(pixel(31, 11), blue);
}

TEST_F(BlitRenderFixture, ReferencePointsGetTheirMarkerWhenAsked) {
    auto point = std::make_shared<Entity>("point");
    // The entity has neither Render nor Display, so the marker must not depend on them.
    point->add(std::make_shared<standard::components::RefPoint>()).add(std::make_shared<Position2d>(40, 40, 0));
    engine.addEntity(point);
    engine.update(0.1);
    const auto& marker = *standard::components::RefPoint::representation()->bitmapData();
    // One flag gathers the whole area, so a mismatch is reported once and not for each pixel.
    bool untouched = true;
    for (int y = 0; y < marker.height(); ++y) {
        for (int x = 0; x < marker.width(); ++x) {
            untouched = untouched && pixel(40 + x, 40 + y) == 0u;
        }
    }
    EXPECT_TRUE(untouched);
    renderer.showRefPoints = true;
    engine.update(0.1);
    bool matches = true;
    for (int y = 0; y < marker.height(); ++y) {
        for (int x = 0; x < marker.width(); ++x) {
            // The marker's top left corner belongs on the entity's position, hence the shift by 40
            // on both axes.
            matches = matches && pixel(40 + x, 40 + y) == marker.getPixel32(x, y);
        }
    }
    EXPECT_TRUE(matches);
}

} // namespace
} // namespace quorvent::iso::render
