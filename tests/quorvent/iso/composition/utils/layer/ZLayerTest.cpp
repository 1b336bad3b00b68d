/*
 * Checks the binary form of layer stacks in both directions. A record has an eight-byte header of
 * four big-endian 16-bit fields (position, number of rectangle values R, number of point values P,
 * bits per value), followed by the values. The reader turns records into a stack and keeps what it
 * read before a damaged record; the writer appends one record per call to a buffer or leaves the
 * buffer untouched. Reading and writing are tested separately with literal bytes, then together in
 * a round trip.
 */
#include "quorvent/iso/composition/utils/layer/ZLayer.h"

#include "quorvent/iso/composition/utils/layer/ByteCursor.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvent::iso::composition::utils::layer {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tools::math::Rectangle;

// From the top of the stack down.
std::vector<std::shared_ptr<ZLayer>> layersOf(const ZLayer::Stack& stack) {
    return {stack.begin(), stack.end()};
}

// The size check comes first because the loop indexes both lists. ASSERT_EQ leaves only this
// helper, so the calling test goes on after a mismatch.
void expectZones(const ZLayer& layer, const std::vector<Rectangle>& zones) {
    ASSERT_EQ(layer.GetZones().size(), zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        EXPECT_TRUE(layer.GetZones()[i].m_Rectangle.equals(zones[i]))
            << i << ": " << layer.GetZones()[i].m_Rectangle.toString() << " instead of " << zones[i].toString();
        EXPECT_EQ(layer.GetZones()[i].m_AlphaMask, nullptr);
    }
}

TEST(ZLayer, AnEmptyBufferIsAnEmptyStack) {
    EXPECT_TRUE(ZLayer::CreateZLayersFromBinary({}).empty());
}

TEST(ZLayer, ReadsBigEndianFieldsRectanglesThenPoints) {
    const Bytes raw = {0, 3, 0,   4,  0, 4, 0, 8, // position 3, R 4, P 4, byte values
                       1, 2, 30,  40,             // rectangle (1, 2, 30, 40)
                       5, 6, 200, 250};           // points (5, 6) and (200, 250)
    const auto layers = layersOf(ZLayer::CreateZLayersFromBinary(raw));
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->GetPosition(), 3);
    // R and P count single values, not zones: 4 values make one rectangle, and 4 make two points,
    // which become rectangles of 1 x 1.
    expectZones(*layers[0], {{1, 2, 30, 40}, {5, 6, 1, 1}, {200, 250, 1, 1}});
}

TEST(ZLayer, TheLastRecordLiesOnTop) {
    // The first ten bytes are position 1 with one 8-bit point. The second record uses 16-bit
    // signed values: FF FE is position -2, FF F6 is -10 and 01 2C is 300.
    const Bytes raw = {0, 1, 0, 0, 0, 2, 0, 8, 1, 1, 0xFF, 0xFE, 0, 4, 0, 0, 0, 16, 0xFF, 0xF6, 0x01, 0x2C, 0, 3, 0, 4};
    const auto layers = layersOf(ZLayer::CreateZLayersFromBinary(raw));
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->GetPosition(), -2);
    expectZones(*layers[0], {{-10, 300, 3, 4}});
    EXPECT_EQ(layers[1]->GetPosition(), 1);
    expectZones(*layers[1], {{1, 1, 1, 1}});
}

TEST(ZLayer, CountsThatAreNotMultiplesReadMissingValuesAsZero) {
    // R = 5: a second rectangle from values 4 to 7, of which only 4 and 5 exist.
    const Bytes raw = {0, 0, 0, 5, 0, 1, 0, 8, 1, 2, 3, 4, 5, 6};
    const auto layers = layersOf(ZLayer::CreateZLayersFromBinary(raw));
    ASSERT_EQ(layers.size(), 1u);
    // The missing width and height become 0 and the zone is still kept. The single point value
    // adds no zone.
    expectZones(*layers[0], {{1, 2, 3, 4}, {5, 6, 0, 0}});
}

struct BadCase {
    const char* what;
    Bytes raw;
    const char* warning;
};

class ZLayerBad : public testing::TestWithParam<BadCase> {};

TEST_P(ZLayerBad, KeepsTheCompleteRecordsBeforeIt) {
    testsupport::RecordingLog log;
    // One complete record of ten bytes, which is why the warnings below name byte 10 as the start
    // of the bad one.
    Bytes raw = {0, 7, 0, 0, 0, 2, 0, 8, 9, 9};
    raw.insert(raw.end(), GetParam().raw.begin(), GetParam().raw.end());
    const auto layers = layersOf(ZLayer::CreateZLayersFromBinary(raw));
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->GetPosition(), 7);
    EXPECT_TRUE(log.contains("warning", GetParam().warning));
}

// In valuesCut the counts 32764 and 32767 need 131062 bytes at 16 bits, and two are there. In
// negativeCount R is -4 and P is 6; their sum of 2 would match the two bytes present, so the sign
// of each count has to be checked, not just the total.
INSTANTIATE_TEST_SUITE_P(
    Records, ZLayerBad,
    testing::Values(
        BadCase{"headerCut",
                {0, 1, 0},
                "Layer-zone record at byte 10 is cut short in its header; it and what follows are dropped."},
        BadCase{
            "valuesCut",
            {0, 1, 0x7F, 0xFC, 0x7F, 0xFF, 0, 16, 1, 2},
            "Layer-zone record at byte 10 announces more values than the bytes hold; it and what follows are dropped."},
        BadCase{"negativeCount",
                {0, 1, 0xFF, 0xFC, 0, 6, 0, 8, 1, 2},
                "Layer-zone record at byte 10 has a negative value count; it and what follows are dropped."}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.what); });

TEST(ZLayer, TheWriterSkipsEmptyZonesAndMakesPointsOfOnePixelZones) {
    Bytes out;
    const std::vector<Rectangle> zones = {{1, 2, 0, 5}, {3, 4, 1, 1}, {5, 6, 7, 8}, {9, 9, 2, -1}};
    ASSERT_TRUE(ZLayer::CreateFromOptimiser(out, 2, zones));
    // R is 4 and P is 2: the 7 x 8 zone is written first and the one-pixel zone follows as a
    // point, although it came earlier in the input. Zones of zero width or negative height leave
    // no trace.
    EXPECT_EQ(out, (Bytes{0, 2, 0, 4, 0, 2, 0, 8, 5, 6, 7, 8, 3, 4}));
}

struct SizeCase {
    Rectangle zone;
    std::uint8_t valueSize;
};

class ZLayerValueSize : public testing::TestWithParam<SizeCase> {};

TEST_P(ZLayerValueSize, IsSixteenBitsOnceAValueLeavesZeroTo255) {
    Bytes out;
    ASSERT_TRUE(ZLayer::CreateFromOptimiser(out, 0, std::vector<Rectangle>{GetParam().zone}));
    ASSERT_GE(out.size(), 8u);
    // Byte 7 is the low byte of the fourth header field, the bits per value.
    EXPECT_EQ(out[7], GetParam().valueSize);
}

// 255 is the last value that fits 8 bits, and 256 or a negative value widens the record. A width
// of 255.9 still counts as 255, so the choice is made on the whole number.
INSTANTIATE_TEST_SUITE_P(Zones, ZLayerValueSize,
                         testing::Values(SizeCase{{0, 0, 255, 255}, 8}, SizeCase{{256, 0, 2, 2}, 16},
                                         SizeCase{{-1, 0, 2, 2}, 16}, SizeCase{{0, 0, 255.9, 2}, 8}));

TEST(ZLayer, WhatIsWrittenReadsBackTheSame) {
    Bytes out;
    const std::vector<Rectangle> low = {{200, 130, 50, 255}, {250, 251, 1, 1}};
    // 32767 and -32768 are the ends of the signed 16-bit range. The point stands in the middle
    // here but reads back last, because points follow rectangles in a record.
    const std::vector<Rectangle> wide = {{-40, 1000, 30, 20}, {-5, -6, 1, 1}, {32767, -32768, 3, 3}};
    ASSERT_TRUE(ZLayer::CreateFromOptimiser(out, 4, low));
    // The second call appends to the same buffer, so its record is the last one and comes back on
    // top of the stack.
    ASSERT_TRUE(ZLayer::CreateFromOptimiser(out, 9, wide));
    const auto layers = layersOf(ZLayer::CreateZLayersFromBinary(out));
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->GetPosition(), 9);
    expectZones(*layers[0], {{-40, 1000, 30, 20}, {32767, -32768, 3, 3}, {-5, -6, 1, 1}});
    EXPECT_EQ(layers[1]->GetPosition(), 4);
    expectZones(*layers[1], low);
}

TEST(ZLayer, TheWriterRefusesWhatSixteenBitsCannotHold) {
    testsupport::RecordingLog log;
    // The buffer starts with content, so the later check proves that a refused record leaves
    // earlier bytes as they were, with no half-written header behind them.
    Bytes out = {1, 2};
    // 40000 would fit an unsigned 16-bit field but not a signed one. NaN has no whole number to
    // store and is refused as well.
    EXPECT_FALSE(ZLayer::CreateFromOptimiser(out, 0, std::vector<Rectangle>{{40000, 0, 2, 2}}));
    EXPECT_FALSE(ZLayer::CreateFromOptimiser(out, 70000, std::vector<Rectangle>{{0, 0, 2, 2}}));
    EXPECT_FALSE(ZLayer::CreateFromOptimiser(out, 0, std::vector<Rectangle>{{std::nan(""), 0, 2, 2}}));
    EXPECT_EQ(out, (Bytes{1, 2}));
    EXPECT_TRUE(log.contains("error",
                             "Layer-zone record of position 70000 has a value that does not fit in 16 bits; "
                             "nothing is written."));
}

TEST(ZLayerZone, ReadsFourSixteenBitValuesFromTheCursor) {
    const Bytes raw = {0, 1, 0xFF, 0xFF, 0, 3, 0, 4, 0, 5};
    ByteCursor cursor(raw);
    const auto zone = ZLayerZone::CreateLayerZoneFromBinary(cursor);
    ASSERT_TRUE(zone.has_value());
    EXPECT_TRUE(zone->m_Rectangle.equals({1, -1, 3, 4}));
    // Eight of the ten bytes are used up, and two cannot make a zone. The failed read returns
    // nothing and leaves the cursor at 8.
    EXPECT_FALSE(ZLayerZone::CreateLayerZoneFromBinary(cursor).has_value());
    EXPECT_EQ(cursor.position(), 8u);
}

} // namespace
} // namespace quorvent::iso::composition::utils::layer
