/*
 * Checks the merge of images pixel by pixel from depth maps, one map per image. In relative maps
 * the lowest rank is nearest and up to three elements can contribute; in absolute maps the
 * greatest depth is nearest and two can. Depth 0 means that the element is absent at that pixel.
 * The composer finds the nearest elements, blends their colours and writes bitmap and offset into
 * the target frame. The helpers build small maps from plain numbers, so most cases need one pixel
 * per element.
 */
#include "quorvent/iso/composition/utils/zmap/ZMapComposer.h"

#include "platform/display/Argb.h"
#include "platform/display/BitmapData.h"
#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/Pool.h"
#include "support/FrameModels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvent::iso::composition::utils::zmap {
namespace {

using platform::display::Argb;
using testsupport::frames::solidImage;
using Frame = ZMapComposer::Frame;
using MapFrame = ZMapComposer::MapFrame;

// A relative map of one rank per pixel, in column order.
std::shared_ptr<MapFrame> ranks(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& values,
                                double x = 0, double y = 0) {
    // A count of 7 gives 3 bits per rank, so values 0 to 7 can be used in these tests.
    auto map = ZMap::CreateEmptyZMapForBinary(width, height, 7, true);
    map->ReadFromOptimiser(values);
    return std::make_shared<MapFrame>(map, x, y);
}

// An absolute map of one depth per pixel, in column order.
std::shared_ptr<MapFrame> depths(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& values) {
    auto raw = std::make_shared<ZMap::Bytes>();
    // The header is width then height, each as 32 bits with the low byte first; the depths follow
    // in the same form.
    for (const std::uint32_t value : std::vector<std::uint32_t>{width, height}) {
        for (int shift = 0; shift < 32; shift += 8) {
            raw->push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    for (const std::uint32_t value : values) {
        for (int shift = 0; shift < 32; shift += 8) {
            raw->push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    return std::make_shared<MapFrame>(ZMap::CreateZMapFromBinary(raw, 0, false));
}

std::shared_ptr<Frame> image(int width, int height, std::uint32_t argb, double x = 0, double y = 0) {
    return std::make_shared<Frame>(solidImage(width, height, argb), x, y);
}

// The stored, premultiplied pixel of the composed image.
std::uint32_t stored(const Frame& frame, int x, int y) {
    const auto bitmap = frame.datas->getImage(1, 1);
    // Reads the pixel in its stored form. The pixel test premultiplies its expected colour too, so
    // both sides are compared in the same form even when translucent.
    return bitmap->pixels()[static_cast<std::size_t>(y * bitmap->width() + x)];
}

TEST(ZMapComposer, BlendWeighsTheFrontByItsAlphaAndTheBackByTheRest) {
    // Alpha 0x80 is 128, leaving 127 for the back: 255 * 128 / 256 gives 127 (7F) red and 255 *
    // 127 / 256 gives 126 (7E) blue, remainders dropped. The alphas are added and stop at 255.
    EXPECT_EQ(ZMapComposer::blend(0x80FF0000u, 0xFF0000FFu), 0xFF7F007Eu);
    // With both alphas at 100 the sum is 200 (C8). Red is 255 * 100 / 256 = 99 (63), and green
    // gets the remaining weight: 255 * 155 / 256 = 154 (9A).
    EXPECT_EQ(ZMapComposer::blend(0x64FF0000u, 0x6400FF00u), 0xC8639A00u);
}

TEST(ZMapComposer, HalfTransparentRedOverOpaqueBlue) {
    ZMapComposer composer;
    Frame result;
    composer.compose(result, {image(1, 1, 0x80FF0000u), image(1, 1, 0xFF0000FFu)},
                     {ranks(1, 1, {1}), ranks(1, 1, {2})});
    ASSERT_NE(result.datas, nullptr);
    EXPECT_EQ(result.datas->getImage(1, 1)->getPixel32(0, 0), 0xFF7F007Eu);
}

// One element per entry of colours, with the depth at the same index; relative selects the kind of
// map for all of them. The expected colour is not premultiplied.
struct PixelCase {
    const char* what;
    std::vector<std::uint32_t> colours;
    std::vector<std::uint32_t> depths;
    bool relative;
    std::uint32_t expected;
};

class ZMapComposerPixel : public testing::TestWithParam<PixelCase> {};

TEST_P(ZMapComposerPixel, IsMergedFromTheNearestElements) {
    const PixelCase& c = GetParam();
    ZMapComposer::Frames images;
    ZMapComposer::MapFrames maps;
    for (std::size_t i = 0; i < c.colours.size(); ++i) {
        images.push_back(image(1, 1, c.colours[i]));
        maps.push_back(c.relative ? ranks(1, 1, {c.depths[i]}) : depths(1, 1, {c.depths[i]}));
    }
    ZMapComposer composer;
    Frame result;
    composer.compose(result, images, maps);
    ASSERT_NE(result.datas, nullptr);
    EXPECT_EQ(stored(result, 0, 0), Argb::premultiply(c.expected));
}

// For three ranks the front two are blended first, to C8639A00, and that result goes over the
// third: red 99 * 200 / 256 = 77 (4D), green 154 * 200 / 256 = 120 (78), blue 255 * 55 / 256 = 54
// (36). Blending from the back would give other numbers. With absolute depths the green element at
// 10 is left out, although the two nearer ones are translucent.
INSTANTIATE_TEST_SUITE_P(
    Pixels, ZMapComposerPixel,
    testing::Values(
        PixelCase{"noDepthStaysTransparent", {0xFFFF0000u, 0xFF0000FFu}, {0, 0}, true, 0},
        PixelCase{"opaqueFrontHides", {0xFF0000FFu, 0x80FF0000u, 0xFF00FF00u}, {1, 2, 3}, true, 0xFF0000FFu},
        PixelCase{"threeRanksBlendInRankOrder", {0xFF0000FFu, 0x6400FF00u, 0x64FF0000u}, {3, 2, 1}, true, 0xFF4D7836u},
        PixelCase{
            "absoluteUsesNoThirdElement", {0xFF00FF00u, 0x640000FFu, 0x64FF0000u}, {10, 20, 30}, false, 0xC863009Au},
        PixelCase{
            "transparentFrontShowsTheSecond", {0x00000000u, 0xFF00FF00u, 0xFFFF0000u}, {1, 2, 3}, true, 0xFF00FF00u},
        PixelCase{"transparentFrontBlendsSecondOverThird",
                  {0x00000000u, 0x64FF0000u, 0x6400FF00u},
                  {1, 2, 3},
                  true,
                  0xC8639A00u},
        PixelCase{"equalDepthLowerIndexIsNearer", {0xFF0000FFu, 0xFFFF0000u}, {2, 2}, true, 0xFF0000FFu},
        PixelCase{"absoluteGreaterIsNearer", {0xFF0000FFu, 0xFFFF0000u}, {2, 5}, false, 0xFFFF0000u}),
    [](const testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.what); });

TEST(ZMapComposer, DepthLookupsRankTiesByIndexAndIgnoreZero) {
    ZMapComposer composer;
    const ZMapComposer::MapFrames relative = {ranks(1, 1, {2}), ranks(1, 1, {1}), ranks(1, 1, {2}), ranks(1, 1, {3}),
                                              ranks(1, 1, {0})};
    // The result holds element indices, nearest first. Element 1 has rank 1; elements 0 and 2 tie
    // at rank 2 and keep list order; rank 3 no longer fits.
    EXPECT_EQ(composer.GetLowestDepths(relative, 0, 0), (std::array<std::int32_t, 3>{1, 0, 2}));
    // x 1 lies outside the 1 x 1 maps, where depth reads 0, so all three places stay at -1.
    EXPECT_EQ(composer.GetLowestDepths(relative, 1, 0), (std::array<std::int32_t, 3>{-1, -1, -1}));
    const ZMapComposer::MapFrames absolute = {depths(1, 1, {5}), depths(1, 1, {9}), depths(1, 1, {9}),
                                              depths(1, 1, {0})};
    // The tie at 9 again goes to the lower index, and depth 5 drops out since only two places
    // exist.
    EXPECT_EQ(composer.GetHighestDepths(absolute, 0, 0), (std::array<std::int32_t, 2>{1, 2}));
    EXPECT_EQ(composer.GetHighestDepths(ZMapComposer::MapFrames{absolute.back()}, 0, 0),
              (std::array<std::int32_t, 2>{-1, -1}));
}

TEST(ZMapComposer, TheResultCoversEveryElementAtTheirOffsets) {
    ZMapComposer composer;
    Frame result;
    composer.compose(result, {image(4, 4, 0xFFFF0000u, -5, -10), image(2, 2, 0xFF0000FFu, -3, -12)},
                     {ranks(4, 4, std::vector<std::uint32_t>(16, 2), -5, -10),
                      ranks(2, 2, std::vector<std::uint32_t>(4, 1), -3, -12)});
    const auto bitmap = result.datas->getImage(1, 1);
    EXPECT_EQ(result.getOffsetX(), -5);
    EXPECT_EQ(result.getOffsetY(), -12);
    EXPECT_EQ(bitmap->width(), 4);
    // Red covers y -10 to -6 and blue -12 to -10, which makes 6 rows. Blue's columns -3 to -1 lie
    // within red's -5 to -1, so the width stays 4.
    EXPECT_EQ(bitmap->height(), 6);
    EXPECT_EQ(bitmap->getPixel32(2, 0), 0xFF0000FFu);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
    // Pixel (2, 2) is frame position (-3, -10), the first row below blue, where red shows.
    EXPECT_EQ(bitmap->getPixel32(2, 2), 0xFFFF0000u);
}

TEST(ZMapComposer, ACoveringElementIsCopiedOutsideTheOthersAndMergedOnlyUnderThem) {
    // The body's map has no depth anywhere: merged, it would vanish; copied, it stays.
    ZMapComposer composer;
    Frame result;
    composer.compose(result, {image(4, 4, 0xFFFF0000u), image(2, 2, 0xFF0000FFu, 1, 1)},
                     {ranks(4, 4, std::vector<std::uint32_t>(16, 0)), ranks(2, 2, {1, 0, 1, 1}, 1, 1)});
    const auto bitmap = result.datas->getImage(1, 1);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bitmap->getPixel32(3, 3), 0xFFFF0000u);
    EXPECT_EQ(bitmap->getPixel32(1, 1), 0xFF0000FFu);
    // The small map is in column order, so its 0 belongs to its pixel (0, 1), which is (1, 2) in
    // the result. Neither element has a depth there and the pixel stays transparent, although the
    // body's image is red at that place.
    EXPECT_EQ(bitmap->getPixel32(1, 2), 0u);
    EXPECT_EQ(bitmap->getPixel32(2, 2), 0xFF0000FFu);
}

TEST(ZMapComposer, TheShorterListSetsHowManyElementsMerge) {
    ZMapComposer composer;
    const auto first = image(2, 2, 0xFFFF0000u, 3, 4);
    Frame result;
    composer.compose(result, {first, image(1, 1, 0xFF0000FFu)}, {ranks(2, 2, {1, 1, 1, 1}, 3, 4)});
    // Two images and one map leave one element, whose image is passed on without making a new one.
    EXPECT_EQ(result.datas, first->datas);
    EXPECT_EQ(result.getOffsetX(), 3);
    composer.compose(result, {}, {ranks(1, 1, {1})});
    // With no element left the target is emptied and its offset set to 0, so nothing from the
    // previous composition survives in a reused frame.
    EXPECT_EQ(result.datas, nullptr);
    EXPECT_EQ(result.getOffsetY(), 0);
}

TEST(ZMapComposer, ElementsWithoutImageOrMapCountAsEmpty) {
    // Green has no map, so it never wins the pixel it shares; the ranks without images show nothing.
    ZMapComposer composer;
    Frame result;
    composer.compose(result, {nullptr, image(1, 1, 0xFF00FF00u), std::make_shared<Frame>(), image(1, 1, 0xFFFF0000u)},
                     {ranks(1, 1, {1}), nullptr, ranks(1, 1, {1}), ranks(1, 1, {2})});
    ASSERT_NE(result.datas, nullptr);
    // Both elements of rank 1 are nearer than red but have no pixels to show. Red at rank 2 is the
    // only element with an image and a depth.
    EXPECT_EQ(result.datas->getImage(1, 1)->getPixel32(0, 0), 0xFFFF0000u);
}

TEST(ZMapComposer, GivesItsBitmapEntriesBackToThePoolAfterEachComposition) {
    using tools::container::Pool;
    // The pool is shared by the whole process, so entries left by other tests would spoil the
    // counts below.
    Pool::clear();
    const auto& stock = Pool::getPool(tools::container::classKey<ZMapComposer::BitmapFrame>());
    ZMapComposer composer;
    const ZMapComposer::Frames images = {image(2, 2, 0xFFFF0000u), image(2, 2, 0xFF0000FFu), image(1, 1, 0xFF00FF00u)};
    const ZMapComposer::MapFrames maps = {ranks(2, 2, {1, 1, 1, 1}), ranks(2, 2, {2, 2, 2, 2}), ranks(1, 1, {3})};
    Frame result;
    composer.compose(result, images, maps);
    EXPECT_EQ(stock.size(), 3u);
    composer.compose(result, images, maps);
    // The count is still 3 and not 6: the second composition took the three entries out again and
    // returned them.
    EXPECT_EQ(stock.size(), 3u);
    for (const auto& entry : stock) {
        // Entries must drop their bitmap on return, or the idle pool would keep the images of the
        // last composition in memory.
        EXPECT_EQ(std::static_pointer_cast<ZMapComposer::BitmapFrame>(entry)->datas, nullptr);
    }
}

} // namespace
} // namespace quorvent::iso::composition::utils::zmap
