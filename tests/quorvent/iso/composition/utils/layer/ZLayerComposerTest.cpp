/*
 * Checks the merge of several elements whose images are cut into zones, with a position given to
 * the layer each zone belongs to. The layers of all elements are sorted into one order by
 * position, and their zones are copied from the matching image, lower positions first. Images and
 * stacks are paired by list index. Zones are relative to their own image, so frame offsets decide
 * where they land in the result. Most tests use a red and a blue image of 2 x 2 pixels and read
 * single pixels to see which one won.
 */
#include "quorvent/iso/composition/utils/layer/ZLayerComposer.h"

#include "platform/display/BitmapData.h"
#include "support/FrameModels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace quorvent::iso::composition::utils::layer {
namespace {

using BitmapFrame = ZLayerComposer::BitmapFrame;
using LayerFrame = ZLayerComposer::LayerFrame;
using testsupport::frames::solidBitmap;

constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t blue = 0xFF0000FFu;

std::shared_ptr<ZLayer> layer(std::int32_t position, std::vector<ZLayerZone> zones) {
    auto made = std::make_shared<ZLayer>();
    made->m_Position = position;
    made->m_Zones = std::move(zones);
    return made;
}

// The stack of these layers, the last on top.
std::shared_ptr<LayerFrame> stack(std::vector<std::shared_ptr<ZLayer>> layers, double x = 0, double y = 0) {
    auto made = std::make_shared<ZLayer::Stack>();
    for (auto& each : layers) {
        // Adding at the front makes the last layer given the first in the stack, which is its top.
        made->push_front(std::move(each));
    }
    return std::make_shared<LayerFrame>(made, x, y);
}

std::shared_ptr<BitmapFrame> frame(std::uint32_t argb, double x = 0, double y = 0) {
    return std::make_shared<BitmapFrame>(solidBitmap(2, 2, argb), x, y);
}

// Covers the complete 2 x 2 image that frame() makes.
const ZLayerZone whole(0, 0, 2, 2);

TEST(ZLayerComposer, NothingOrOneElementNeedsNoMerge) {
    EXPECT_EQ(ZLayerComposer::Compose({}, {stack({})}), nullptr);
    const auto only = frame(red, 3, 4);
    // Two images but one stack: the shorter list sets the count, so only the red element is left.
    // The result is a new frame that shares the red bitmap and keeps its offset.
    const auto result = ZLayerComposer::Compose({only, frame(blue)}, {stack({})});
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, only);
    EXPECT_EQ(result->datas, only->datas);
    EXPECT_EQ(result->getOffsetY(), 4);
}

struct OrderCase {
    const char* what;
    std::int32_t redPosition;
    std::int32_t bluePosition;
    std::uint32_t shown;
};

class ZLayerComposerOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ZLayerComposerOrder, PaintsGreaterPositionsOverLowerOnes) {
    const OrderCase& c = GetParam();
    const auto result = ZLayerComposer::Compose(
        {frame(red), frame(blue)}, {stack({layer(c.redPosition, {whole})}), stack({layer(c.bluePosition, {whole})})});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->datas->getPixel32(1, 1), c.shown);
}

// A negative position hides a layer, while 0 is still painted. When both are negative the result
// is not null but a transparent bitmap, so the pixel reads 0.
INSTANTIATE_TEST_SUITE_P(
    Positions, ZLayerComposerOrder,
    testing::Values(OrderCase{"redAbove", 5, 2, red}, OrderCase{"blueAbove", 2, 5, blue},
                    // The lower element index lies deeper in the merged stack, so it is painted last.
                    OrderCase{"equalPositions", 3, 3, red}, OrderCase{"negativeNeverPainted", -1, 0, blue},
                    OrderCase{"nothingPainted", -1, -2, 0u}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.what); });

TEST(ZLayerComposer, LayersOfOneElementInterleaveWithTheOthers) {
    // Red: a lower layer of the left column (1) and an upper one of the right column (4); blue covers all at 2.
    const auto result = ZLayerComposer::Compose(
        {frame(red), frame(blue)},
        {stack({layer(1, {ZLayerZone(0, 0, 1, 2)}), layer(4, {ZLayerZone(1, 0, 1, 2)})}), stack({layer(2, {whole})})});
    // Painting goes 1, 2, 4: red on the left, blue over both columns, then red on the right.
    // Treating each element as one block could not give this mix.
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->datas->getPixel32(0, 0), blue);
    EXPECT_EQ(result->datas->getPixel32(1, 0), red);
}

TEST(ZLayerComposer, TheGivenStacksAreLeftAsTheyAre) {
    const auto redLayers = stack({layer(1, {whole}), layer(2, {whole})});
    const auto blueLayers = stack({layer(3, {whole})});
    ZLayerComposer::Compose({frame(red), frame(blue)}, {redLayers, blueLayers});
    // Merging must work on a list of its own, since callers may use the same stacks again. Both
    // lengths and the top position 2 are as before.
    EXPECT_EQ(std::distance(redLayers->datas->begin(), redLayers->datas->end()), 2);
    EXPECT_EQ(redLayers->datas->front()->GetPosition(), 2);
    EXPECT_EQ(std::distance(blueLayers->datas->begin(), blueLayers->datas->end()), 1);
}

TEST(ZLayerComposer, ZonesLandAtTheirPlaceInTheBoxOfAllImages) {
    const auto result = ZLayerComposer::Compose({frame(red, -3, 0), frame(blue, 0, -1)},
                                                {stack({layer(0, {whole})}, -3, 0), stack({layer(0, {whole})}, 0, -1)});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getOffsetX(), -3);
    EXPECT_EQ(result->getOffsetY(), -1);
    // Red covers x -3 to -1 and y 0 to 2, blue x 0 to 2 and y -1 to 1. Together that is 5 x 3 from
    // (-3, -1).
    EXPECT_EQ(result->datas->width(), 5);
    EXPECT_EQ(result->datas->height(), 3);
    EXPECT_EQ(result->datas->getPixel32(0, 1), red);
    EXPECT_EQ(result->datas->getPixel32(4, 0), blue);
    // This is frame pixel (-3, -1), above red and left of blue, so no zone reaches it.
    EXPECT_EQ(result->datas->getPixel32(0, 0), 0u);
}

TEST(ZLayerComposer, AZoneWithAMaskPaintsOnlyWhereTheMaskShows) {
    ZLayerZone masked(0, 0, 2, 2);
    masked.m_AlphaMask = solidBitmap(2, 2, 0xFF000000u);
    // One transparent mask pixel makes a hole in the upper red layer, through which the blue layer
    // at position 0 shows.
    masked.m_AlphaMask->setPixel32(0, 0, 0);
    const auto result =
        ZLayerComposer::Compose({frame(red), frame(blue)}, {stack({layer(1, {masked})}), stack({layer(0, {whole})})});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->datas->getPixel32(0, 0), blue);
    EXPECT_EQ(result->datas->getPixel32(1, 1), red);
}

} // namespace
} // namespace quorvent::iso::composition::utils::layer
