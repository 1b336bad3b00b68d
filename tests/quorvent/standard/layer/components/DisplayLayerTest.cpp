/*
 * Tests layers on their own, without a layer system: how a DisplayLayer is placed from anchor,
 * pivot and utility size, how it hands stage sizes to its resizer, and what is left after it is
 * deleted. The layers find the 1600 by 900 stage of the fixture by themselves, so the expected
 * positions follow from that size. MaskLayer and SceneLayer are then checked for what they add:
 * bars around the utility window, and a callback with the texture size.
 */
#include "quorvent/standard/layer/components/DisplayLayer.h"

#include "platform/MainLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "quorvent/standard/layer/components/MaskLayer.h"
#include "quorvent/standard/layer/components/SceneLayer.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace quorvent::standard::layer::components {
namespace {

using platform::display::Sprite;
using utils::Anchor;

// Records the resizes it is asked for and whether it was deleted.
class RecordingResizer : public utils::resizer::Iresizer {
public:
    void resize(platform::display::DisplayObject* target, double width, double height) override {
        // The target is kept as a bare pointer for comparison only.
        targets.push_back(target);
        sizes.emplace_back(width, height);
    }
    // Counts calls, so a test can tell a resizer deleted once from one deleted twice or not at
    // all.
    void deleteResizer() override { ++deletes; }

    std::vector<platform::display::DisplayObject*> targets;
    std::vector<std::pair<double, double>> sizes;
    int deletes = 0;
};

class DisplayLayerTest : public ::testing::Test {
protected:
    // Has to come before any layer is placed or resized, as both read the stage size.
    DisplayLayerTest() { stage->setSize(1600, 900); }

    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
};

TEST_F(DisplayLayerTest, MakesANamedSpriteWhenGivenNoContainerAndNeitherResizesNorPlaces) {
    auto resizer = std::make_shared<RecordingResizer>();
    DisplayLayer layer("hud", 12, {.anchor = Anchor::center(), .resizer = resizer});
    ASSERT_NE(std::dynamic_pointer_cast<Sprite>(layer.layer), nullptr);
    EXPECT_EQ(layer.layer->name(), "sdk-layer-hud");
    // The centre anchor would give x = 800; still being at 0 shows that the constructor leaves
    // placing to a later call.
    EXPECT_EQ(layer.layer->x(), 0);
    EXPECT_TRUE(resizer->sizes.empty());

    auto given = std::make_shared<Sprite>();
    DisplayLayer wrapping("scene", 0, {.container = given});
    EXPECT_EQ(wrapping.layer, given);
    EXPECT_EQ(given->name(), "sdk-layer-scene");
}

TEST_F(DisplayLayerTest, WithoutAnchorAndPivotTheLayerSitsAtTheOrigin) {
    DisplayLayer layer("l");
    // Moves the container away first, so that the zeros below prove it was put back.
    layer.layer->setX(30);
    layer.layer->setY(40);
    layer.refreshLocation();
    EXPECT_EQ(layer.layer->x(), 0);
    EXPECT_EQ(layer.layer->y(), 0);
}

TEST_F(DisplayLayerTest, CentredAnchorAndPivotPutTheUtilityWindowInTheMiddleOfTheStage) {
    DisplayLayer layer("l", 0, {.anchor = Anchor::center()});
    // Without a pivot the container's origin itself goes to the middle of the stage: 1600 / 2 and
    // 900 / 2.
    layer.refreshLocation();
    EXPECT_EQ(layer.layer->x(), 800);
    EXPECT_EQ(layer.layer->y(), 450);
    layer.setPivot(Anchor::center());
    // Setting the size places the layer again without a refresh: 800 - 400 = 400 and 450 - 300 =
    // 150. Changing the anchor below does so too, with 0 - 400 and 0 - 300.
    layer.setUtilitySize(800, 600);
    EXPECT_EQ(layer.layer->x(), 400);
    EXPECT_EQ(layer.layer->y(), 150);
    layer.setAnchor(Anchor::topLeft());
    EXPECT_EQ(layer.layer->x(), -400);
    EXPECT_EQ(layer.layer->y(), -300);
}

TEST_F(DisplayLayerTest, WithoutUtilitySizeThePivotUsesTheContainersMeasuredSize) {
    // A bottom right pivot takes off the whole measured size, so the position directly shows what
    // was measured.
    DisplayLayer layer("l", 0, {.anchor = Anchor::topLeft(), .pivot = Anchor::botRight()});
    auto content = std::make_shared<Sprite>();
    content->graphics().beginFill(0xFF0000);
    content->graphics().drawRect(0, 0, 100, 50);
    layer.layer->addChild(content);
    layer.refreshLocation();
    EXPECT_EQ(layer.layer->x(), -100);
    EXPECT_EQ(layer.layer->y(), -50);
    // The content grows to 300 by 60. The next refresh measures it again rather than using the
    // earlier 100.
    content->graphics().drawRect(0, 0, 300, 60);
    layer.refreshLocation();
    EXPECT_EQ(layer.layer->x(), -300);
}

TEST_F(DisplayLayerTest, SetResizerDeletesThePreviousOneAndResizesToTheStageWhenAsked) {
    DisplayLayer layer("l");
    auto first = std::make_shared<RecordingResizer>();
    layer.setResizer(first, false);
    EXPECT_TRUE(first->sizes.empty());
    EXPECT_EQ(layer.getResizer(), first);

    auto second = std::make_shared<RecordingResizer>();
    layer.setResizer(second);
    // Replacing a resizer deletes the old one exactly once; the layer owns its resizer in that
    // sense.
    EXPECT_EQ(first->deletes, 1);
    ASSERT_EQ(second->sizes.size(), 1u);
    EXPECT_EQ(second->sizes[0], std::make_pair(1600.0, 900.0));
    EXPECT_EQ(second->targets[0], layer.layer.get());

    // Null is allowed and leaves the layer without a resizer, so the resize that follows reaches
    // nobody.
    layer.setResizer(nullptr);
    EXPECT_EQ(second->deletes, 1);
    EXPECT_EQ(layer.getResizer(), nullptr);
    layer.resize(100, 100);
    EXPECT_EQ(second->sizes.size(), 1u);
}

// Setting the current resizer again must not delete it, or the layer would keep one that has been
// shut down. The resize is still made, since the second call asks for it by default.
TEST_F(DisplayLayerTest, GivingTheSameResizerAgainKeepsItWorking) {
    DisplayLayer layer("l");
    auto resizer = std::make_shared<RecordingResizer>();
    layer.setResizer(resizer, false);
    layer.setResizer(resizer);
    EXPECT_EQ(resizer->deletes, 0);
    EXPECT_EQ(resizer->sizes.size(), 1u);
}

TEST_F(DisplayLayerTest, SetMouseOptionsSetsTheContainersFlags) {
    DisplayLayer layer("l");
    layer.setMouseOptions(false, true);
    EXPECT_FALSE(layer.layer->mouseEnabled());
    EXPECT_TRUE(layer.layer->mouseChildren());
    layer.setMouseOptions(true, false);
    EXPECT_TRUE(layer.layer->mouseEnabled());
    EXPECT_FALSE(layer.layer->mouseChildren());
}

TEST_F(DisplayLayerTest, DeleteEmptiesAndDropsTheContainerAndLaterCallsDoNothing) {
    auto resizer = std::make_shared<RecordingResizer>();
    DisplayLayer layer("l", 0,
                       {.utilityWidth = 800,
                        .utilityHeight = 600,
                        .anchor = Anchor::center(),
                        .pivot = Anchor::center(),
                        .resizer = resizer});
    // Holds on to the container, because deleteLayer drops the layer's pointer to it.
    auto container = layer.layer;
    container->addChild(std::make_shared<Sprite>());
    container->addChild(std::make_shared<platform::display::Shape>());
    layer.deleteLayer();
    EXPECT_EQ(container->numChildren(), 0);
    EXPECT_EQ(layer.layer, nullptr);
    EXPECT_EQ(layer.getAnchor(), nullptr);
    EXPECT_EQ(layer.getResizer(), nullptr);
    // Unlike setResizer, deleting the layer only lets go of the resizer and does not call
    // deleteResizer.
    EXPECT_EQ(resizer->deletes, 0);

    // With the container gone these calls have to return quietly: nothing reaches the resizer, and
    // the old container keeps its mouse flag.
    layer.refreshLocation();
    layer.resize(10, 10);
    layer.setMouseOptions(false, false);
    layer.setUtilitySize(10, 10);
    EXPECT_TRUE(resizer->sizes.empty());
    EXPECT_TRUE(container->mouseEnabled());
}

TEST_F(DisplayLayerTest, AMaskWithoutResizerShowsNoBarsUntilItsUtilitySizeIsSet) {
    MaskLayer mask("mask", 100, 1067, 600, 0x000000, Anchor::center(), Anchor::center());
    ASSERT_EQ(mask.layer->numChildren(), 4);
    EXPECT_EQ(mask.layer->getChildAt(0), mask.topBar());
    EXPECT_EQ(mask.layer->getChildAt(1), mask.bottomBar());
    EXPECT_EQ(mask.layer->getChildAt(2), mask.leftBar());
    EXPECT_EQ(mask.layer->getChildAt(3), mask.rightBar());
    // The size passed to the constructor does not draw anything yet.
    EXPECT_TRUE(mask.topBar()->graphics().empty());

    // The bars lie outside the window and are 5 thick. The top one starts at -5 and is 1600 + 2 *
    // 5 = 1610 wide; the right one starts at 1600 and is 900 + 2 * 5 = 910 high, so the corners
    // are covered too.
    mask.setUtilitySize(1600, 900);
    const auto top = mask.topBar()->graphics().bounds(false);
    EXPECT_EQ(top.x, -5);
    EXPECT_EQ(top.y, -5);
    EXPECT_EQ(top.width, 1610);
    EXPECT_EQ(top.height, 5);
    const auto right = mask.rightBar()->graphics().bounds(false);
    EXPECT_EQ(right.x, 1600);
    EXPECT_EQ(right.y, -5);
    EXPECT_EQ(right.width, 5);
    EXPECT_EQ(right.height, 910);
    EXPECT_EQ(mask.layer->x(), 0);
    EXPECT_EQ(mask.layer->y(), 0);
}

TEST_F(DisplayLayerTest, AMaskGivenAResizerResizesAtOnce) {
    auto resizer = std::make_shared<RecordingResizer>();
    MaskLayer mask("mask", 100, 1067, 600, 0, nullptr, nullptr, resizer);
    // A plain DisplayLayer waits for a later call, but a mask with a resizer passes it the stage
    // size during construction.
    ASSERT_EQ(resizer->sizes.size(), 1u);
    EXPECT_EQ(resizer->sizes[0], std::make_pair(1600.0, 900.0));
}

TEST_F(DisplayLayerTest, AMaskScaledToZeroKeepsItsBarsWithAWarning) {
    testsupport::RecordingLog log;
    MaskLayer mask("mask", 100, 800, 600, 0);
    // Draws the bars at a normal scale first, so there is a real width to compare with.
    mask.setUtilitySize(800, 600);
    const auto before = mask.leftBar()->graphics().bounds(false);
    mask.layer->setScaleX(0);
    mask.setUtilitySize(400, 300);
    EXPECT_TRUE(log.contains("warning", "Mask layer \"mask\" has a scale of 0: its bars are not redrawn"));
    EXPECT_EQ(mask.leftBar()->graphics().bounds(false).width, before.width);
    // The new size is stored even though the bars keep their old drawing.
    EXPECT_EQ(*mask.utilityWidth, 400);
}

TEST_F(DisplayLayerTest, ASceneLayerTellsItsTextureSizeRoundedOrMinusOneWhenRescaled) {
    std::vector<std::pair<std::int32_t, std::int32_t>> calls;
    SceneLayer scene("scene", 0, {.anchor = Anchor::center(), .pivot = Anchor::center(), .autoRescale = false});
    // No texture function is set yet, so this change of size is simply not reported.
    scene.setUtilitySize(10, 10);
    scene.setTextureResizeFunction([&](std::int32_t w, std::int32_t h) { calls.emplace_back(w, h); });
    scene.setUtilitySize(800.5, 600.4);
    scene.autoRescale = true;
    scene.setUtilitySize(800.5, 600.4);
    // 800.5 rounds to 801 and 600.4 to 600. With autoRescale on, the same size is reported as -1
    // and -1.
    EXPECT_EQ(calls, (std::vector<std::pair<std::int32_t, std::int32_t>>{{801, 600}, {-1, -1}}));
    // Placement uses the unrounded width: half of 800.5 is 400.25.
    EXPECT_DOUBLE_EQ(scene.layer->x(), 800 - 400.25);
}

} // namespace
} // namespace quorvent::standard::layer::components
