/*
 * Checks how the two resizers fit a layer into stages of different shapes: one keeps the width to
 * height ratio the layer had at first, the other keeps a design height and lets the width vary
 * between two limits. The parameterised tests size the stage, attach a resizer and read the
 * utility size and scale that the layer has straight afterwards, so the stage must have its size
 * before the resizer is attached. The other tests cover layers that do not rescale, ownership
 * between layer and resizer, refused construction arguments and stages without area.
 */
#include "quorvent/standard/layer/utils/resizer/DynamicWidthResizer.h"
#include "quorvent/standard/layer/utils/resizer/RatioResizer.h"

#include "platform/MainLoop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/standard/layer/components/MaskLayer.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvent::standard::layer::utils::resizer {
namespace {

using components::DisplayLayer;
using components::LayerOptions;
using components::MaskLayer;
using platform::geom::Rectangle;

// Drawn bounds are measured in cairo's fixed-point units of 1/256.
void expectRect(const Rectangle& actual, double x, double y, double width, double height) {
    // One unit is 1/256, about 0.0039, so a tolerance of 0.005 accepts an edge rounded by one unit
    // but not one that is off by two.
    EXPECT_NEAR(actual.x, x, 0.005);
    EXPECT_NEAR(actual.y, y, 0.005);
    EXPECT_NEAR(actual.width, width, 0.005);
    EXPECT_NEAR(actual.height, height, 0.005);
}

class ResizerTest : public ::testing::Test {
protected:
    // A centred layer of utility size 800 × 600.
    std::shared_ptr<DisplayLayer> centredLayer(bool autoRescale = true) {
        return std::make_shared<DisplayLayer>("layer", 0,
                                              LayerOptions{.utilityWidth = 800,
                                                           .utilityHeight = 600,
                                                           .anchor = Anchor::center(),
                                                           .pivot = Anchor::center(),
                                                           .autoRescale = autoRescale});
    }

    void stageSize(int width, int height) { stage->setSize(width, height); }

    // Declared before the stage, which is built from it. Members are destroyed in reverse order,
    // so the loop is still there when the fixture lets go of the stage.
    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
};

struct DynamicCase {
    // Becomes part of the gtest name, so it must be unique within the suite and hold only letters,
    // digits or underscores.
    std::string name;
    int stageWidth;
    int stageHeight;
    double utilityWidth;
    double utilityHeight;
    double scale;
    // The mask's bands between the window and the stage edge, and its window, in local units.
    double bandX;
    double bandY;
    double windowWidth;
    double windowHeight;
};

class DynamicWidthWorkedSizes : public ResizerTest, public ::testing::WithParamInterface<DynamicCase> {};

TEST_P(DynamicWidthWorkedSizes, FitTheLayerAndFrameTheWindowWithTheMask) {
    const DynamicCase& c = GetParam();
    stageSize(c.stageWidth, c.stageHeight);
    auto mask = std::make_shared<MaskLayer>("mask", 100, 800, 600, 0x000000, Anchor::center(), Anchor::center());
    // With a height of 600 and widths from 800 to 1067, stage ratios from 800 / 600 = 1.333 to
    // 1067 / 600 = 1.778 are filled without bands. Attaching the resizer applies it at once: the
    // checks follow without a call to resize.
    mask->setResizer(std::make_shared<DynamicWidthResizer>(mask, 600, 800, 1067));

    EXPECT_NEAR(*mask->utilityWidth, c.utilityWidth, 1e-9);
    EXPECT_NEAR(*mask->utilityHeight, c.utilityHeight, 1e-9);
    EXPECT_NEAR(mask->layer->scaleX(), c.scale, 1e-12);
    EXPECT_NEAR(mask->layer->scaleY(), c.scale, 1e-12);
    // The centred layer leaves half of the unused stage on either side. For "tooWide" that is
    // (2436 - 2000.625) / 2 = 217.6875 stage units, the same band as 116.1 local units at scale
    // 1.875.
    EXPECT_NEAR(mask->layer->x(), (c.stageWidth - c.utilityWidth) / 2, 1e-9);
    EXPECT_NEAR(mask->layer->y(), (c.stageHeight - c.utilityHeight) / 2, 1e-9);

    const double w = c.windowWidth;
    const double h = c.windowHeight;
    // The inner edges of the bars lie exactly on the window, while the outer edges and the ends
    // reach 5 units further. Even with no band, as in "between", the top bar therefore still
    // covers y = -5 to 0.
    expectRect(mask->topBar()->graphics().bounds(false), -5, -5 - c.bandY, w + 10, c.bandY + 5);
    expectRect(mask->bottomBar()->graphics().bounds(false), -5, h, w + 10, c.bandY + 5);
    expectRect(mask->leftBar()->graphics().bounds(false), -5 - c.bandX, -5, c.bandX + 5, h + 10);
    expectRect(mask->rightBar()->graphics().bounds(false), w, -5, c.bandX + 5, h + 10);
}

// "tooWide" is bound by its height: the scale is 1125 / 600 = 1.875 and the width stops at 1067 ×
// 1.875 = 2000.625. "tooNarrow" is bound by its width: the scale is 1000 / 800 = 1.25, the height
// becomes 600 × 1.25 = 750, and the 250 left over make two bands of 125 / 1.25 = 100 local units.
// The last two cases sit exactly on the limits, where no band may appear.
INSTANTIATE_TEST_SUITE_P(
    Resizer, DynamicWidthWorkedSizes,
    ::testing::Values(DynamicCase{"between", 1600, 900, 1600, 900, 1.5, 0, 0, 1600 / 1.5, 600},
                      DynamicCase{"tooWide", 2436, 1125, 2000.625, 1125, 1.875, 116.1, 0, 1067, 600},
                      DynamicCase{"tooNarrow", 1000, 1000, 1000, 750, 1.25, 0, 100, 800, 600},
                      DynamicCase{"atTheMinimumRatio", 1600, 1200, 1600, 1200, 2, 0, 0, 800, 600},
                      DynamicCase{"atTheMaximumRatio", 2134, 1200, 2134, 1200, 2, 0, 0, 1067, 600}),
    [](const auto& info) { return info.param.name; });

struct RatioCase {
    std::string name;
    int stageWidth;
    int stageHeight;
    double utilityWidth;
    double utilityHeight;
    double scale;
};

class RatioWorkedSizes : public ResizerTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(RatioWorkedSizes, KeepTheRatioOfTheFirstUtilitySize) {
    const RatioCase& c = GetParam();
    stageSize(c.stageWidth, c.stageHeight);
    auto layer = centredLayer();
    // The resizer takes its ratio when it is constructed, here 800 / 600, so the layer needs its
    // utility size before this line.
    layer->setResizer(std::make_shared<RatioResizer>(layer));
    EXPECT_NEAR(*layer->utilityWidth, c.utilityWidth, 1e-9);
    EXPECT_NEAR(*layer->utilityHeight, c.utilityHeight, 1e-9);
    EXPECT_NEAR(layer->layer->scaleX(), c.scale, 1e-12);
    EXPECT_NEAR(layer->layer->scaleY(), c.scale, 1e-12);

    // The ratio stays that of the first size, whatever utility size the layer gets afterwards.
    layer->resize(c.stageWidth, c.stageHeight);
    EXPECT_NEAR(*layer->utilityWidth, c.utilityWidth, 1e-9);
}

// The smaller of the two possible scales wins. "wide" gets 1125 / 600 = 1.875 and not 2436 / 800 =
// 3.045, hence a width of 800 × 1.875 = 1500; "square" gets 1000 / 800 = 1.25 and a height of 600
// × 1.25 = 750.
INSTANTIATE_TEST_SUITE_P(Resizer, RatioWorkedSizes,
                         ::testing::Values(RatioCase{"wide", 2436, 1125, 1500, 1125, 1.875},
                                           RatioCase{"square", 1000, 1000, 1000, 750, 1.25},
                                           RatioCase{"sameRatio", 1600, 1200, 1600, 1200, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ResizerTest, WithoutAutoRescaleOnlyTheUtilitySizeChanges) {
    stageSize(1000, 1000);
    auto ratio = centredLayer(false);
    ratio->setResizer(std::make_shared<RatioResizer>(ratio));
    auto dynamic = centredLayer(false);
    dynamic->setResizer(std::make_shared<DynamicWidthResizer>(dynamic, 600, 800, 1067));
    // The utility size is the same 1000 × 750 that the "square" and "tooNarrow" cases give, but
    // the scale of 1.25 is not applied to the display object.
    for (const auto& layer : {ratio, dynamic}) {
        EXPECT_EQ(layer->layer->scaleX(), 1);
        EXPECT_EQ(layer->layer->scaleY(), 1);
        EXPECT_EQ(*layer->utilityWidth, 1000);
        EXPECT_EQ(*layer->utilityHeight, 750);
    }
}

TEST_F(ResizerTest, TheTargetArgumentMakesNoDifference) {
    auto layer = centredLayer();
    RatioResizer resizer(layer);
    auto other = std::make_shared<platform::display::Sprite>();
    // The sprite passed as target keeps its scale; the layer given to the constructor is the one
    // resized, to 1000 / 800 = 1.25. A null target works just as well, as the second call shows.
    resizer.resize(other.get(), 1000, 1000);
    EXPECT_EQ(other->scaleX(), 1);
    EXPECT_EQ(layer->layer->scaleX(), 1.25);
    resizer.resize(nullptr, 2436, 1125);
    EXPECT_EQ(layer->layer->scaleX(), 1.875);
}

TEST_F(ResizerTest, ADeletedRatioResizerLetsGoOfItsLayer) {
    auto layer = centredLayer();
    auto resizer = std::make_shared<RatioResizer>(layer);
    // Once deleted, the resizer ignores the call to resize: the layer keeps its 800 × 600 and does
    // not become 1000 × 750.
    resizer->deleteResizer();
    resizer->resize(nullptr, 1000, 1000);
    EXPECT_EQ(*layer->utilityWidth, 800);
    EXPECT_EQ(layer->layer->scaleX(), 1);
}

TEST_F(ResizerTest, AResizerDoesNotKeepItsLayerAlive) {
    auto layer = centredLayer();
    auto resizer = std::make_shared<DynamicWidthResizer>(layer, 600, 800, 1067);
    layer->setResizer(resizer, false);
    const std::weak_ptr<DisplayLayer> watch = layer;
    layer.reset();
    // The test still holds the resizer here, so the layer can only expire if the resizer has no
    // owning pointer to it. Owning pointers in both directions would keep the pair alive for good.
    EXPECT_TRUE(watch.expired());
    // There is nothing left to resize, and the call must return without touching the destroyed
    // layer. Reaching the end of the test is the check.
    resizer->resize(nullptr, 1000, 1000);
}

TEST_F(ResizerTest, ARatioResizerOfALayerWithoutUtilitySizeLogsAndNeverResizes) {
    // Must exist before the resizer, which reports the problem from its constructor.
    testsupport::RecordingLog log;
    auto layer = std::make_shared<DisplayLayer>("bare");
    RatioResizer resizer(layer);
    EXPECT_TRUE(log.contains("error",
                             "RatioResizer of layer \"bare\" made before the layer had a utility size: it will never "
                             "resize"));
    resizer.resize(nullptr, 1000, 1000);
    EXPECT_FALSE(layer->utilityWidth.has_value());
    EXPECT_EQ(layer->layer->scaleX(), 1);
}

TEST_F(ResizerTest, ADynamicWidthResizerWithoutDesignSizesLogsAndNeverResizes) {
    testsupport::RecordingLog log;
    auto layer = centredLayer();
    // The sizes left out default to 0, from which no scale can be worked out. The constructor logs
    // the refusal, and the later resize leaves even a layer with a valid utility size alone.
    DynamicWidthResizer resizer(layer);
    EXPECT_TRUE(log.contains("error",
                             "DynamicWidthResizer of layer \"layer\" refuses height \"0\" and widths \"0\" to \"0\": "
                             "it will never resize"));
    resizer.resize(nullptr, 1000, 1000);
    EXPECT_EQ(*layer->utilityWidth, 800);
    EXPECT_EQ(layer->layer->scaleX(), 1);
}

TEST_F(ResizerTest, AStageWithoutAreaLeavesTheLayerAsItWas) {
    auto ratio = centredLayer();
    ratio->setResizer(std::make_shared<RatioResizer>(ratio), false);
    auto dynamic = centredLayer();
    dynamic->setResizer(std::make_shared<DynamicWidthResizer>(dynamic, 600, 800, 1067), false);
    for (const auto& layer : {ratio, dynamic}) {
        // Gives both layers a first valid result, 1000 × 750 at 1.25, so that the calls with a
        // zero side have something to preserve. A scale of 0 taken from them would make the layer
        // vanish.
        layer->resize(1000, 1000);
        layer->resize(0, 0);
        layer->resize(1000, 0);
        EXPECT_EQ(*layer->utilityWidth, 1000);
        EXPECT_EQ(*layer->utilityHeight, 750);
        EXPECT_EQ(layer->layer->scaleX(), 1.25);
    }
}

} // namespace
} // namespace quorvent::standard::layer::utils::resizer
