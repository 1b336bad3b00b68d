#include "platform/display/BitmapData.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::display::BitmapData;
using platform::display::BitmapDataChannel;
using platform::geom::ColorTransform;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using support::alphaOf;
using support::blueOf;
using support::greenOf;
using support::redOf;

namespace {

std::shared_ptr<BitmapData> make(int w, int h, bool transparent = true, std::uint32_t fill = 0) {
    auto bitmap = BitmapData::create(w, h, transparent, fill);
    EXPECT_NE(bitmap, nullptr);
    return bitmap;
}

void expectNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift : {24, 16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance)
            << std::hex << "actual 0x" << actual << " expected 0x" << expected << " at shift " << std::dec << shift;
    }
}

} // namespace

TEST(BitmapDataTest, SizesOutsideTheLimitsGiveNoBitmap) {
    EXPECT_EQ(BitmapData::create(0, 5), nullptr);
    EXPECT_EQ(BitmapData::create(5, -1), nullptr);
    EXPECT_EQ(BitmapData::create(BitmapData::maxSide + 1, 1), nullptr);
    EXPECT_EQ(BitmapData::create(BitmapData::maxSide, BitmapData::maxSide), nullptr);
    EXPECT_NE(BitmapData::create(BitmapData::maxSide, 1), nullptr);
}

TEST(BitmapDataTest, FillColourIsStoredPremultipliedAndReadBackStraight) {
    const auto bitmap = make(2, 2, true, 0x80FF8000u);
    EXPECT_EQ(bitmap->pixels()[0], 0x80804000u);
    expectNear(bitmap->getPixel32(1, 1), 0x80FF8000u, 1);
    EXPECT_EQ(bitmap->getPixel(1, 1), bitmap->getPixel32(1, 1) & 0xFFFFFFu);
}

TEST(BitmapDataTest, SemiTransparentColoursSurviveARoundTripWithinRounding) {
    const std::uint32_t colours[] = {0xFF123456u, 0x80FF0000u, 0x80010203u, 0x40FFFFFFu,
                                     0xC0808080u, 0x407F3F1Fu, 0xF0ABCDEFu, 0x01FFFFFFu};
    const auto bitmap = make(1, 1);
    for (const std::uint32_t colour : colours) {
        bitmap->setPixel32(0, 0, colour);
        const std::uint32_t alpha = alphaOf(colour);
        // Premultiplying keeps about `alpha` levels per channel.
        const int tolerance = static_cast<int>(255 / (2 * alpha)) + 1;
        expectNear(bitmap->getPixel32(0, 0), colour, tolerance);
        EXPECT_EQ(alphaOf(bitmap->getPixel32(0, 0)), alpha);
    }
    bitmap->setPixel32(0, 0, 0x00FFFFFFu);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0u) << "no colour is kept without alpha";
}

TEST(BitmapDataTest, OpaqueBitmapKeepsFullAlpha) {
    const auto bitmap = make(2, 1, false, 0x00336699u);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFF336699u);
    bitmap->setPixel32(1, 0, 0x10FF0000u);
    EXPECT_EQ(bitmap->getPixel32(1, 0), 0xFFFF0000u);
    bitmap->fillRect(bitmap->rect(), 0x00000000u);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFF000000u);
}

TEST(BitmapDataTest, ReadsOutsideAreZeroAndWritesOutsideAreIgnored) {
    const auto bitmap = make(2, 2, true, 0xFFFFFFFFu);
    bitmap->setPixel32(-1, 0, 0xFF000000u);
    bitmap->setPixel32(2, 0, 0xFF000000u);
    EXPECT_EQ(bitmap->getPixel32(-1, 0), 0u);
    EXPECT_EQ(bitmap->getPixel32(0, 2), 0u);
    EXPECT_EQ(support::countAlphaAtLeast(*bitmap, 0, 0, 2, 2, 255), 4);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
}

TEST(BitmapDataTest, FillRectIsClippedAndRoundedToWholePixels) {
    const auto bitmap = make(4, 4);
    bitmap->fillRect(Rectangle(-2, 2.6, 3.4, 10), 0xFF00FF00u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x < 1 && y >= 3;
            EXPECT_EQ(bitmap->getPixel32(x, y), inside ? 0xFF00FF00u : 0u) << x << "," << y;
        }
    }
}

struct CopyCase {
    const char* name;
    bool merge;
    std::uint32_t expected;
};

class CopyPixelsMergeTest : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyPixelsMergeTest, HalfTransparentRedOverOpaqueBlue) {
    const auto dest = make(4, 4, true, 0xFF0000FFu);
    const auto source = make(2, 2, true, 0x80FF0000u);
    dest->copyPixels(*source, source->rect(), Point(1, 1), GetParam().merge);
    expectNear(dest->getPixel32(1, 1), GetParam().expected, 1);
    expectNear(dest->getPixel32(2, 2), GetParam().expected, 1);
    EXPECT_EQ(dest->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(dest->getPixel32(3, 3), 0xFF0000FFu);
}

INSTANTIATE_TEST_SUITE_P(Modes, CopyPixelsMergeTest,
                         testing::Values(CopyCase{"replace", false, 0x80FF0000u}, CopyCase{"merge", true, 0xFF80007Fu}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapDataTest, CopyPixelsClipsToBothBitmaps) {
    const auto dest = make(4, 4);
    const auto source = make(3, 3, true, 0xFFFF0000u);
    source->setPixel32(0, 1, 0xFF00FF00u);
    // The rectangle starts one pixel before the source, so source (x, y) lands at (x, y + 3); only
    // the source's top row fits in the destination.
    dest->copyPixels(*source, Rectangle(-1, -1, 10, 10), Point(-1, 2), false);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(dest->getPixel32(x, 3), 0xFFFF0000u) << x;
    }
    EXPECT_EQ(support::countAlphaAtLeast(*dest, 0, 0, 4, 4, 1), 3);
}

TEST(BitmapDataTest, CopyPixelsWithinOneBitmapReadsTheOriginalPixels) {
    const auto bitmap = make(4, 1);
    for (int x = 0; x < 4; ++x) {
        bitmap->setPixel32(x, 0, 0xFF000000u | static_cast<std::uint32_t>(x + 1));
    }
    bitmap->copyPixels(*bitmap, Rectangle(0, 0, 3, 1), Point(1, 0));
    EXPECT_EQ(bitmap->getPixel32(1, 0), 0xFF000001u);
    EXPECT_EQ(bitmap->getPixel32(2, 0), 0xFF000002u);
    EXPECT_EQ(bitmap->getPixel32(3, 0), 0xFF000003u);
}

TEST(BitmapDataTest, ReplacingIntoAnOpaqueBitmapDropsTheAlpha) {
    const auto dest = make(1, 1, false, 0xFF0000FFu);
    const auto source = make(1, 1, true, 0x80FF0000u);
    dest->copyPixels(*source, source->rect(), Point(0, 0), false);
    expectNear(dest->getPixel32(0, 0), 0xFFFF0000u, 1);
}

TEST(BitmapDataTest, CopyChannelMovesRedIntoAlpha) {
    const auto colour = make(2, 1, true, 0xFF00FF00u);
    const auto mask = make(2, 1, false, 0xFFFFFFFFu);
    mask->setPixel32(1, 0, 0xFF000000u);
    colour->copyChannel(*mask, mask->rect(), Point(0, 0), BitmapDataChannel::red, BitmapDataChannel::alpha);
    EXPECT_EQ(colour->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(colour->getPixel32(1, 0), 0u);
}

TEST(BitmapDataTest, CopyChannelIntoTheAlphaOfAnOpaqueBitmapChangesNothing) {
    const auto opaque = make(1, 1, false, 0xFF123456u);
    const auto source = make(1, 1, true, 0x00000000u);
    opaque->copyChannel(*source, source->rect(), Point(0, 0), BitmapDataChannel::alpha, BitmapDataChannel::alpha);
    EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF123456u);
}

TEST(BitmapDataTest, DrawScaleThenTranslateDiffersFromTranslateThenScale) {
    const auto source = make(2, 2, true, 0xFFFF0000u);

    Matrix scaleFirst;
    scaleFirst.scale(2, 2);
    scaleFirst.translate(10, 0);
    const auto a = make(32, 8);
    a->draw(*source, scaleFirst);

    Matrix translateFirst;
    translateFirst.translate(10, 0);
    translateFirst.scale(2, 2);
    const auto b = make(32, 8);
    b->draw(*source, translateFirst);

    const support::InkBox inkA = support::inkBox(*a);
    EXPECT_EQ(inkA.x0, 10);
    EXPECT_EQ(inkA.x1, 14);
    EXPECT_EQ(inkA.height(), 4);
    const support::InkBox inkB = support::inkBox(*b);
    EXPECT_EQ(inkB.x0, 20);
    EXPECT_EQ(inkB.x1, 24);
    EXPECT_EQ(a->getPixel32(11, 1), 0xFFFF0000u);
    EXPECT_EQ(b->getPixel32(21, 1), 0xFFFF0000u);
}

TEST(BitmapDataTest, DrawAtWholePixelsBlendsLikeCopyPixels) {
    const auto source = make(2, 2, true, 0x80FF0000u);
    const auto drawn = make(4, 4, true, 0xFF0000FFu);
    const auto copied = make(4, 4, true, 0xFF0000FFu);
    drawn->draw(*source, Matrix(1, 0, 0, 1, 1, 1));
    copied->copyPixels(*source, source->rect(), Point(1, 1), true);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(drawn->pixels()[i], copied->pixels()[i]) << i;
    }
}

TEST(BitmapDataTest, DrawAppliesTheColourTransform) {
    const auto source = make(1, 1, true, 0xFFFFFFFFu);
    const auto target = make(3, 1);
    target->draw(*source, Matrix(1, 0, 0, 1, 0, 0), ColorTransform(1, 0, 0, 0.5));
    target->draw(*source, Matrix(1, 0, 0, 1, 1.5, 0), ColorTransform(0, 1, 0, 1));
    expectNear(target->getPixel32(0, 0), 0x80FF0000u, 1);
    EXPECT_EQ(greenOf(target->getPixel32(2, 0)), 255u);
    EXPECT_EQ(redOf(target->getPixel32(2, 0)), 0u);
}

TEST(BitmapDataTest, CloneIsIndependentAndDisposeEmptiesTheBitmap) {
    const auto original = make(2, 2, true, 0xFF00FF00u);
    const auto copy = original->clone();
    ASSERT_NE(copy, nullptr);
    copy->setPixel32(0, 0, 0xFF0000FFu);
    EXPECT_EQ(original->getPixel32(0, 0), 0xFF00FF00u);

    original->dispose();
    EXPECT_EQ(original->width(), 0);
    EXPECT_EQ(original->getPixel32(0, 0), 0u);
    EXPECT_EQ(original->clone(), nullptr);
    original->fillRect(Rectangle(0, 0, 2, 2), 0xFFFFFFFFu);
    copy->copyPixels(*original, Rectangle(0, 0, 2, 2), Point(0, 0));
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(blueOf(copy->getPixel32(0, 0)), 255u);
}
