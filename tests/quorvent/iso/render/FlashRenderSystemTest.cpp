/*
 * Checks a renderer that keeps a sprite with a bitmap for each drawn entity in one container on
 * the layer. The fixture prepares camera and renderer but leaves addSystem to the tests, because
 * some need entities or camera settings in place first. The node list links an entity to its
 * sprite, while the container shows child order, zoom and view position. Image, scale and filter
 * changes are expected on the sprite at once; order, visibility and camera position are read after
 * an engine.update. The last test drives the RenderSystem base on its own.
 */
#include "quorvent/iso/render/FlashRenderSystem.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/filters/GlowFilter.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/standard/camera/Camera.h"
#include "support/FrameModels.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::render {
namespace {

using components::Render;
using core::entity::Entity;
using standard::camera::Camera;
using standard::components::Display;
using standard::components::Position2d;

// Builds a new image on each call, so comparing bitmap pointers is enough to tell which frame a
// sprite shows.
std::shared_ptr<Display::Image> frame(double offsetX, double offsetY) {
    auto image = std::make_shared<display::img::ImageBitmap>(testsupport::frames::solidBitmap(4, 4, 0xFF00FF00u));
    return std::make_shared<Display::Image>(image, offsetX, offsetY);
}

class FlashRenderFixture : public testing::Test {
protected:
    FlashRenderFixture() {
        camera->setSize(200, 100);
        // Half of 200 x 100, so the view starts at scene point (0, 0) and the container needs no
        // shift.
        camera->centerOn(100, 50, true);
        renderer.setActiveCamera(camera);
    }

    std::shared_ptr<Entity> drawn(const std::string& name, std::int32_t renderIndex, double x = 0, double y = 0) {
        auto entity = std::make_shared<Entity>(name);
        auto display = std::make_shared<Display>();
        // Starts without an image. A test that calls setImage later therefore exercises the change
        // signal and not the activation of the node.
        display->init(nullptr);
        display->renderIndex = renderIndex;
        entity->add(std::make_shared<Render>()).add(std::make_shared<Position2d>(x, y, 0)).add(display);
        engine.addEntity(entity);
        return entity;
    }

    static std::shared_ptr<Display> displayOf(const std::shared_ptr<Entity>& entity) { return entity->get<Display>(); }

    // The entities' names in the container's child order.
    std::vector<std::string> childOrder() const {
        // Looks up each child in the node list by its sprite. This needs a system that has joined
        // the engine, as there is no node list otherwise. A child without a node would be left out
        // silently, so tests that care about leftovers also check numChildren.
        std::vector<std::string> names;
        for (const auto& child : renderer.container()->children()) {
            for (auto* node = renderer.nodeList()->head(); node != nullptr; node = node->next) {
                if (node->displayObject == child) {
                    names.push_back(node->entity->name());
                }
            }
        }
        return names;
    }

    testsupport::ScopedVirtualClock clock;
    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    core::Engine engine;
    FlashRenderSystem renderer{layer};
};

TEST_F(FlashRenderFixture, JoiningTheEngineAddsTheContainerAndActivatesExistingNodes) {
    drawn("a", 0);
    engine.addSystem(renderer, 80);
    ASSERT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(layer->getChildAt(0), renderer.container());
    ASSERT_EQ(renderer.container()->numChildren(), 1);
    const auto sprite = renderer.nodeList()->head()->displayObject;
    ASSERT_EQ(sprite->numChildren(), 1);
    EXPECT_EQ(sprite->getChildAt(0), renderer.nodeList()->head()->m_imageBitmap);
}

TEST_F(FlashRenderFixture, ChildrenFollowTheRenderIndex) {
    engine.addSystem(renderer, 80);
    drawn("five", 5);
    drawn("two", 2);
    drawn("nine", 9);
    engine.update(0.1);
    EXPECT_EQ(childOrder(), (std::vector<std::string>{"two", "five", "nine"}));
}

TEST_F(FlashRenderFixture, EqualIndicesKeepLastFramesOrder) {
    engine.addSystem(renderer, 80);
    const auto first = drawn("first", 3);
    const auto second = drawn("second", 1);
    engine.update(0.1);
    ASSERT_EQ(childOrder(), (std::vector<std::string>{"second", "first"}));
    // Both now have index 3. Falling back on the order of joining would put first in front; the
    // order of the previous frame keeps second there.
    displayOf(second)->renderIndex = 3;
    engine.update(0.1);
    EXPECT_EQ(childOrder(), (std::vector<std::string>{"second", "first"}));
}

TEST_F(FlashRenderFixture, ExtremeIndicesDoNotOverflowTheComparison) {
    engine.addSystem(renderer, 80);
    drawn("top", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int. Comparing the two indices
    // by their difference would need 4294967295, which overflows 32 bits and could turn the order
    // round.
    drawn("bottom", -2147483647 - 1);
    engine.update(0.1);
    EXPECT_EQ(childOrder(), (std::vector<std::string>{"bottom", "top"}));
}

TEST_F(FlashRenderFixture, TheContainerAppliesZoomAndViewPosition) {
    camera->setZoomScale(2, true);
    // At zoom 2 the view spans 100 x 50 scene units, so its corner is (150 - 50, 75 - 25) = (100,
    // 50). Scaled by 2 and negated, this gives the container position (-200, -100).
    camera->centerOn(150, 75, true);
    engine.addSystem(renderer, 80);
    const auto hero = drawn("hero", 0, 150, 80);
    displayOf(hero)->setImage(frame(-10, -40));
    engine.update(0.1);
    const auto& container = *renderer.container();
    EXPECT_DOUBLE_EQ(container.scaleX(), 2);
    EXPECT_DOUBLE_EQ(container.scaleY(), 2);
    EXPECT_DOUBLE_EQ(container.x(), -200);
    EXPECT_DOUBLE_EQ(container.y(), -100);
    const auto* node = renderer.nodeList()->head();
    // The image corner is at scene point (150 - 10, 80 - 40) = (140, 40). Zoom makes it (280, 80)
    // and the container shift brings it to (80, -20).
    const auto topLeft = node->m_imageBitmap->localToGlobal(platform::geom::Point(0, 0));
    EXPECT_DOUBLE_EQ(topLeft.x, 80);
    EXPECT_DOUBLE_EQ(topLeft.y, -20);
}

TEST_F(FlashRenderFixture, AnInvisibleEntityKeepsItsPlace) {
    engine.addSystem(renderer, 80);
    const auto hidden = drawn("hidden", 1);
    drawn("shown", 2);
    displayOf(hidden)->visible = false;
    engine.update(0.1);
    // The hidden sprite stays a child and is only switched off, so it still takes part in the
    // ordering.
    EXPECT_EQ(childOrder(), (std::vector<std::string>{"hidden", "shown"}));
    EXPECT_FALSE(renderer.container()->getChildAt(0)->visible());
    EXPECT_TRUE(renderer.container()->getChildAt(1)->visible());
}

TEST_F(FlashRenderFixture, LosingRenderTakesTheSpriteOutInTheSameUpdate) {
    engine.addSystem(renderer, 80);
    const auto gone = drawn("gone", 1);
    drawn("kept", 2);
    engine.update(0.1);
    // Held here so that the image can still be changed once the entity's node is gone.
    const auto display = displayOf(gone);
    gone->remove<Render>();
    // Read before another update runs: the removal itself must take the sprite out.
    EXPECT_EQ(childOrder(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(renderer.container()->numChildren(), 1);
    // The node stopped listening: a new image reaches no sprite.
    display->setImage(frame(0, 0));
    engine.update(0.1);
    EXPECT_EQ(renderer.container()->numChildren(), 1);
}

TEST_F(FlashRenderFixture, WithoutACameraAFrameChangesNothing) {
    // A second system on the same layer that is given no camera; the fixture's renderer stays out
    // of the engine in this test.
    FlashRenderSystem blind{layer};
    engine.addSystem(blind, 80);
    auto moved = drawn("moved", 5, 30, 40);
    drawn("under", 1);
    engine.update(0.1);
    const auto* node = blind.nodeList()->head();
    EXPECT_EQ(node->entity, moved.get());
    // The entity stands at (30, 40), yet its sprite is still at 0, because positions are written
    // while a frame is drawn.
    EXPECT_DOUBLE_EQ(node->displayObject->x(), 0);
    EXPECT_DOUBLE_EQ(blind.container()->scaleX(), 1);
}

TEST_F(FlashRenderFixture, TheCameraAdvancesOncePerFrameBeforeDrawing) {
    camera->setMovementBehaviour(standard::camera::MovementMode::fixDistance, 10);
    camera->onFrame();
    camera->centerOn(200, 50, false);
    engine.addSystem(renderer, 80);
    clock->advance(1000);
    engine.update(1);
    EXPECT_NEAR(camera->getCenter().x, 110, 1e-9);
    // The centre moves by 10 from 100 towards 200, and the container follows with 100 - 110 = -10.
    // A value of 0 would mean that the frame was drawn before the camera moved.
    EXPECT_NEAR(renderer.container()->x(), -10, 1e-9);
}

TEST_F(FlashRenderFixture, ImageScaleAndFilterChangesReachTheSpriteAtOnce) {
    engine.addSystem(renderer, 80);
    const auto hero = drawn("hero", 0);
    const auto* node = renderer.nodeList()->head();
    const auto image = frame(-3.5, 2);
    // No update runs in this test, so each change has to arrive through the display's own signals.
    displayOf(hero)->setImage(image);
    EXPECT_EQ(node->m_imageBitmap->bitmapData(), image->datas->getImage(1, 1));
    EXPECT_EQ(node->m_originalImageBitmapData, node->m_imageBitmap->bitmapData());
    // The image offset goes to the bitmap inside the sprite, while the scales below go to the
    // sprite itself. The offset is therefore scaled together with the image.
    EXPECT_DOUBLE_EQ(node->m_imageBitmap->x(), -3.5);
    EXPECT_DOUBLE_EQ(node->m_imageBitmap->y(), 2);
    EXPECT_TRUE(node->m_imageBitmap->smoothing());
    // Without snapping the bitmap may rest on a fraction of a pixel, such as the -3.5 used here.
    EXPECT_EQ(node->m_imageBitmap->pixelSnapping(), platform::display::PixelSnapping::never);

    displayOf(hero)->setScales(2, 0.5);
    EXPECT_DOUBLE_EQ(node->displayObject->scaleX(), 2);
    EXPECT_DOUBLE_EQ(node->displayObject->scaleY(), 0.5);

    displayOf(hero)->filters->add(std::make_shared<platform::filters::GlowFilter>());
    EXPECT_EQ(node->displayObject->filters().size(), 1u);
}

TEST_F(FlashRenderFixture, AnEntityAddedWithAnImageShowsItAtActivation) {
    engine.addSystem(renderer, 80);
    auto entity = std::make_shared<Entity>("ready");
    auto display = std::make_shared<Display>();
    const auto image = frame(1, 1);
    display->init(image);
    // Image and scales are set before a node exists to hear of them, so activation has to read the
    // current values.
    display->setScales(3, 3);
    entity->add(std::make_shared<Render>()).add(std::make_shared<Position2d>(0, 0, 0)).add(display);
    engine.addEntity(entity);
    const auto* node = renderer.nodeList()->head();
    EXPECT_EQ(node->m_imageBitmap->bitmapData(), image->datas->getImage(1, 1));
    EXPECT_DOUBLE_EQ(node->displayObject->scaleX(), 3);
}

TEST_F(FlashRenderFixture, BakedFiltersWorkOnACopyAndComeBackOff) {
    engine.addSystem(renderer, 80);
    const auto hero = drawn("hero", 0);
    displayOf(hero)->setImage(frame(0, 0));
    auto* node = renderer.nodeList()->head();
    const auto original = node->m_originalImageBitmapData;
    const auto glow = std::make_shared<platform::filters::GlowFilter>();
    displayOf(hero)->filters->add(glow);
    node->applyFilters();
    // The original is the bitmap data held by the image itself, so drawing the glow into it would
    // change the image for its other users. The filtered result must be a separate bitmap.
    EXPECT_NE(node->m_imageBitmap->bitmapData(), original);
    displayOf(hero)->filters->remove(glow);
    node->applyFilters();
    // Compares pointers: the original itself comes back, not a copy that looks the same.
    EXPECT_EQ(node->m_imageBitmap->bitmapData(), original);
}

TEST_F(FlashRenderFixture, LeavingTheEngineDeactivatesNodesAndRemovesTheContainer) {
    engine.addSystem(renderer, 80);
    const auto hero = drawn("hero", 0);
    engine.removeSystem(renderer);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(renderer.container()->numChildren(), 0);
    // The list is given up on leaving, so code that walks it must check for null or wait until the
    // system has joined again.
    EXPECT_EQ(renderer.nodeList(), nullptr);
    // The entity never left the engine, so joining again has to build its node and sprite anew.
    engine.addSystem(renderer, 80);
    EXPECT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(renderer.container()->numChildren(), 1);
}

TEST(RenderSystem, AMissingRenderFunctionIsLoggedAndFramesOnlyMoveTheCamera) {
    struct Bare : RenderSystem {
        Bare() : RenderSystem(nullptr, nullptr) {}
    };
    testsupport::ScopedVirtualClock clock;
    testsupport::RecordingLog log;
    Bare bare;
    // Logged during construction, before any update.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].criticality, "critical");
    EXPECT_EQ(log.entries()[0].message, "No render function is specified, nothing will be rendered.");
    EXPECT_EQ(log.entries()[0].flag1, "render");
    auto camera = std::make_shared<Camera>();
    camera->setSize(100, 100);
    camera->setMovementBehaviour(standard::camera::MovementMode::fixDistance, 10);
    camera->centerOn(0, 0, true);
    camera->onFrame();
    camera->centerOn(100, 0, false);
    bare.setActiveCamera(camera);
    clock->advance(1000);
    bare.update(1);
    // The centre has moved by 10 from 0 towards 100, so update still advances the camera although
    // there is nothing to draw with.
    EXPECT_NEAR(camera->getCenter().x, 10, 1e-9);
}

} // namespace
} // namespace quorvent::iso::render
