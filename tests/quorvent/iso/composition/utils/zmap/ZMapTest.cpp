/*
 * Checks the depth map, which answers GetZ(x, y) from one of three sources: packed relative ranks,
 * absolute 32-bit depths, or the colours of a bitmap. Binary maps start with width and height and
 * store their values column by column, so pixel (x, y) has index x * height + y. Relative maps use
 * a big-endian header of 16-bit fields and as many bits per value as the element count needs;
 * absolute maps are little-endian with 32-bit fields. Reads outside the map or beyond its buffer
 * give 0.
 */
#include "quorvent/iso/composition/utils/zmap/ZMap.h"

#include "platform/display/BitmapData.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvent::iso::composition::utils::zmap {
namespace {

using Bytes = ZMap::Bytes;

std::shared_ptr<const Bytes> bytes(std::initializer_list<std::uint8_t> values) {
    return std::make_shared<const Bytes>(values);
}

// A relative map of width x height filled from ranks in column order.
std::shared_ptr<ZMap> packed(std::uint32_t width, std::uint32_t height, std::uint32_t elemsNb,
                             const std::vector<std::uint32_t>& ranks) {
    // The ranks are packed by one map and the bytes handed to a second one, so tests using this
    // helper cover writing and reading together.
    auto map = ZMap::CreateEmptyZMapForBinary(width, height, elemsNb, true);
    map->ReadFromOptimiser(ranks);
    return ZMap::CreateZMapFromBinary(map->GetDatas(), elemsNb, true);
}

TEST(ZMap, RelativeValuesAreBitsAfterABigEndianHeaderColumnByColumn) {
    // 2 x 3 with 2 bits per value: pixel (1, 0) is bits 38 and 39, the lowest two of byte 4.
    const auto map = ZMap::CreateZMapFromBinary(bytes({0, 2, 0, 3, 0b00000011, 0b01000000}), 3, true);
    EXPECT_EQ(map->GetWidth(), 2u);
    EXPECT_EQ(map->GetHeight(), 3u);
    EXPECT_EQ(map->GetZ(1, 0), 3u);
    EXPECT_EQ(map->GetZ(0, 0), 0u);
    EXPECT_EQ(map->GetZ(0, 2), 0u);
    // Pixel (1, 1) has index 1 * 3 + 1 = 4 and so starts at bit 32 + 4 * 2 = 40, the top two bits
    // of byte 5, which are 01.
    EXPECT_EQ(map->GetZ(1, 1), 1u);
}

TEST(ZMap, ANineBitValueStartingAtTheLastBitOfAByteIsReadWhole) {
    // 1 x 8 for 300 elements: 9 bits per value; pixel (0, 7) starts at bit 32 + 63, bit 7 of byte 11.
    std::vector<std::uint8_t> raw(13, 0);
    raw[1] = 1;
    raw[3] = 8;
    const std::uint32_t value = 0b110100101;
    // Only the highest of the nine bits goes into byte 11, and the other eight fill byte 12. A
    // read confined to the starting byte would lose them.
    raw[11] = value >> 8;
    raw[12] = value & 0xFF;
    const auto map = ZMap::CreateZMapFromBinary(std::make_shared<const Bytes>(raw), 300, true);
    EXPECT_EQ(map->GetZ(0, 7), value);
    EXPECT_EQ(map->GetZ(0, 6), 0u);
}

struct BitsCase {
    std::uint32_t elemsNb;
    std::size_t bytesForTenValues;
};

class ZMapBits : public testing::TestWithParam<BitsCase> {};

TEST_P(ZMapBits, FollowTheBitLengthOfTheElementCount) {
    const auto map = ZMap::CreateEmptyZMapForBinary(10, 1, GetParam().elemsNb, true);
    map->ReadFromOptimiser(std::vector<std::uint32_t>(10, 0));
    EXPECT_EQ(map->GetDatas()->size(), 4 + GetParam().bytesForTenValues);
}

// The width is the bit length of the count itself: 3 needs 2 bits, 4 needs 3, and 256 to 511 need
// 9. Ten values of 9 bits are 90 bits, hence 12 bytes. With 0 elements the values take no bits,
// yet one byte is still written.
INSTANTIATE_TEST_SUITE_P(Counts, ZMapBits,
                         testing::Values(BitsCase{0, 1}, BitsCase{1, 2}, BitsCase{3, 3}, BitsCase{4, 4}, BitsCase{7, 4},
                                         BitsCase{256, 12}, BitsCase{511, 12}));

TEST(ZMap, RanksPackMostSignificantBitFirst) {
    const auto map = ZMap::CreateEmptyZMapForBinary(3, 1, 4, true);
    map->ReadFromOptimiser({1, 2, 3});
    // Four elements take 3 bits: 001 010 011 packs to 00101001 1, which is 0x29 and then 0x80 with
    // the rest of the byte zero.
    EXPECT_EQ(*map->GetDatas(), (Bytes{0, 3, 0, 1, 0x29, 0x80}));
    map->ReadFromOptimiser({});
    // A second fill replaces the first completely. Without ranks the header and one zero byte
    // remain.
    EXPECT_EQ(*map->GetDatas(), (Bytes{0, 3, 0, 1, 0}));
}

TEST(ZMap, PackedRanksReadBack) {
    std::vector<std::uint32_t> ranks;
    for (std::uint32_t i = 0; i < 7 * 5; ++i) {
        // Gives ranks from 0 to 11 in a mixed order, so neighbouring pixels differ and a shift by
        // one value would be noticed. 11 elements take 4 bits.
        ranks.push_back((i * 7 + 3) % 12);
    }
    const auto map = packed(7, 5, 11, ranks);
    for (std::int32_t x = 0; x < 7; ++x) {
        for (std::int32_t y = 0; y < 5; ++y) {
            ASSERT_EQ(map->GetZ(x, y), ranks[static_cast<std::size_t>(x * 5 + y)]) << x << ", " << y;
        }
    }
}

TEST(ZMap, ARowReadsAsItsPixelsDoOutsideTheMapIncluded) {
    std::vector<std::uint32_t> ranks;
    for (std::uint32_t i = 0; i < 5 * 3; ++i) {
        ranks.push_back(i % 8);
    }
    const auto relative = packed(5, 3, 7, ranks);
    auto bitmap = platform::display::BitmapData::create(5, 3, true, 0xFF000000u);
    bitmap->setPixel32(2, 1, 0xFF000042u);
    const auto fromBitmap = ZMap::CreateZMapFromBitmapData(bitmap);
    for (const auto& map : {relative, fromBitmap}) {
        for (const std::int32_t y : {-1, 0, 1, 2, 3}) {
            std::vector<std::uint32_t> row(2 * 9, 77);
            // Reads nine values from x -2 to 6 of a map five wide, two beyond each side, and
            // writes them to every second slot.
            map->GetZRow(-2, y, 9, row.data(), 2);
            for (std::int32_t i = 0; i < 9; ++i) {
                EXPECT_EQ(row[static_cast<std::size_t>(2 * i)], map->GetZ(i - 2, y)) << i << ", " << y;
                // The slots between must still hold the filler 77, since callers with a step of 2
                // keep other data there.
                EXPECT_EQ(row[static_cast<std::size_t>(2 * i + 1)], 77u);
            }
        }
    }
}

TEST(ZMap, ARankTooWideIsCutWithAWarning) {
    testsupport::RecordingLog log;
    const auto map = packed(2, 1, 3, {5, 1});
    EXPECT_TRUE(log.mentions("warning", "does not fit in the 2 bits"));
    // 5 is 101 in binary, and its low two bits 01 remain. The neighbour still reads 1, so the
    // extra bit did not spill over.
    EXPECT_EQ(map->GetZ(0, 0), 1u);
    EXPECT_EQ(map->GetZ(1, 0), 1u);
}

TEST(ZMap, AbsoluteMapsAreLittleEndianThroughout) {
    // 2 x 1: pixel (1, 0) at byte 8 + 4.
    const auto map =
        ZMap::CreateZMapFromBinary(bytes({2, 0, 0, 0, 1, 0, 0, 0, 0x11, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}), 0, false);
    EXPECT_FALSE(map->IsRelativeHeight());
    EXPECT_EQ(map->GetWidth(), 2u);
    // The header fills the first eight bytes, so depth (0, 0) starts at byte 8.
    EXPECT_EQ(map->GetZ(0, 0), 0x11u);
    EXPECT_EQ(map->GetZ(1, 0), 0x11223344u);
}

TEST(ZMap, ABitmapMapReadsTheColourWithoutAlpha) {
    auto bitmap = platform::display::BitmapData::create(2, 2, true, 0xFF123456u);
    bitmap->setPixel32(1, 0, 0xFFABCDEFu);
    const auto map = ZMap::CreateZMapFromBitmapData(bitmap);
    EXPECT_EQ(map->GetWidth(), 2u);
    EXPECT_EQ(map->GetZ(0, 0), 0x123456u);
    EXPECT_EQ(map->GetZ(1, 0), 0xABCDEFu);
    // The map keeps the given bitmap object itself and can hand it back.
    EXPECT_EQ(map->GetBitmapData(), bitmap);
}

struct OutsideCase {
    std::int32_t x;
    std::int32_t y;
};

class ZMapOutside : public testing::TestWithParam<OutsideCase> {};

TEST_P(ZMapOutside, ReadsZero) {
    // 2 x 2 absolute map of 0xFF everywhere, with a buffer longer than the map.
    auto raw = std::make_shared<Bytes>(64, 0xFF);
    (*raw)[0] = 2;
    (*raw)[1] = (*raw)[2] = (*raw)[3] = 0;
    (*raw)[4] = 2;
    (*raw)[5] = (*raw)[6] = (*raw)[7] = 0;
    const auto map = ZMap::CreateZMapFromBinary(raw, 0, false);
    // Shows first that pixels inside are not zero, so a zero below comes from the bounds check.
    ASSERT_EQ(map->GetZ(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(map->GetZ(GetParam().x, GetParam().y), 0u);
}

// Both axes need their own check. By index alone, (0, 2) would land on pixel (1, 0), and (2, 0) on
// byte 24, which exists in the 64-byte buffer and is not zero. The last pair takes the extremes of
// the coordinate type.
INSTANTIATE_TEST_SUITE_P(Pixels, ZMapOutside,
                         testing::Values(OutsideCase{2, 0}, OutsideCase{0, 2}, OutsideCase{-1, 0}, OutsideCase{0, -1},
                                         OutsideCase{INT32_MIN, INT32_MAX}));

struct ShortCase {
    const char* what;
    std::vector<std::uint8_t> raw;
    bool relative;
    std::uint32_t elemsNb;
};

class ZMapShort : public testing::TestWithParam<ShortCase> {};

// Headers that announce more than the buffer holds: the map says so once and every read stays inside.
TEST_P(ZMapShort, WarnsAndReadsZeroBeyondTheBuffer) {
    testsupport::RecordingLog log;
    const ShortCase& c = GetParam();
    ZMap map;
    EXPECT_FALSE(map.initFromBinary(std::make_shared<const Bytes>(c.raw), c.elemsNb, c.relative));
    // Exactly one message at setup; the reads below are allowed to fail silently, since they may
    // happen for every pixel.
    EXPECT_EQ(log.entries().size(), 1u);
    const std::int32_t last = 70000;
    // The same positions are tried on the diagonal and along both axes, from the first pixel past
    // 65535, the widest relative map, to the largest coordinate.
    for (const std::int32_t at : {0, 1, 2, 100, 65535, last, INT32_MAX}) {
        EXPECT_EQ(map.GetZ(at, at), 0u) << at;
        EXPECT_EQ(map.GetZ(at, 0), 0u) << at;
        EXPECT_EQ(map.GetZ(0, at), 0u) << at;
    }
}

// relativeHuge announces 65535 x 65535 values of 9 bits, far more than 32 bits can count, so the
// size must be computed in a wider type. relativeNoElement fails too, and its FF bytes are not
// shown as depths. In absoluteWidthBeyondInt the four bytes after the header would make a depth
// for (0, 0), yet it reads 0.
INSTANTIATE_TEST_SUITE_P(
    Buffers, ZMapShort,
    testing::Values(
        ShortCase{"relativeEmpty", {}, true, 3}, ShortCase{"relativeHeaderCut", {0xFF, 0xFF, 0xFF}, true, 3},
        ShortCase{"relativeHuge", {0xFF, 0xFF, 0xFF, 0xFF, 0}, true, 511},
        ShortCase{"relativeNoElement", {0, 4, 0, 4, 0xFF, 0xFF}, true, 0}, ShortCase{"absoluteEmpty", {}, false, 0},
        ShortCase{"absoluteHeaderCut", {0xFF, 0xFF, 0xFF, 0x7F, 0xFF}, false, 0},
        ShortCase{"absoluteHuge", {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, false, 0},
        ShortCase{"absoluteWidthBeyondInt", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}, false, 0}),
    [](const testing::TestParamInfo<ShortCase>& info) { return std::string(info.param.what); });

TEST(ZMap, ValuesPresentInAShortBufferStillRead) {
    testsupport::RecordingLog log;
    // 1 x 4 absolute, but only the first two depths are there.
    const auto map = ZMap::CreateZMapFromBinary(bytes({1, 0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0, 9, 0}), 0, false);
    EXPECT_TRUE(log.mentions("warning", "needs more than the 14 bytes of its buffer"));
    EXPECT_EQ(map->GetZ(0, 0), 7u);
    // Only the two low bytes of this depth are in the buffer. The absent high bytes count as zero,
    // so 9 still comes out.
    EXPECT_EQ(map->GetZ(0, 1), 9u);
    EXPECT_EQ(map->GetZ(0, 2), 0u);
}

TEST(ZMap, AnElementCountBeyondNineBitsIsRefused) {
    testsupport::RecordingLog log;
    // 512 needs 10 bits and 511 is the largest count that fits in 9. The call still returns a map
    // that can be read, with 0 despite the FF bytes.
    const auto map = ZMap::CreateZMapFromBinary(bytes({0, 1, 0, 1, 0xFF, 0xFF}), 512, true);
    EXPECT_TRUE(log.mentions("error", "Relative depth map for 512 elements"));
    EXPECT_EQ(map->GetZ(0, 0), 0u);
}

} // namespace
} // namespace quorvent::iso::composition::utils::zmap
