/*
 * Checks an image backed by a whole bitmap: its size, the bitmaps it hands out at a scale, how it
 * renders onto a target and where it can be hit. Small bitmaps of plain colours are built in code,
 * and the results are read back as single pixels or as the box around the drawn pixels. Rendering
 * is tried as a plain copy, scaled and with filters, since each has its own way to go wrong.
 */
#include "quorvent/display/img/ImageBitmap.h"

#include "platform/display/BitmapData.h"
#include "platform/filters/GlowFilter.h"
#include "quorvent/display/img/ImageFilters.h"
#include "support/PixelProbe.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace quorvent::display::img {
namespace {

using platform::display::BitmapData;
using support::alphaOf;
using support::blueOf;
using support::redOf;

constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t blue = 0xFF0000FFu;

std::shared_ptr<BitmapData> filled(int width, int height, std::uint32_t argb) {
    return BitmapData::create(width, height, true, argb);
}

// Red on the columns left of `split`, blue from there on.
std::shared_ptr<BitmapData> halves(int width, int height, int split) {
    auto bitmap = filled(width, height, red);
    // The rectangle is x, y, width, height. For a width of 31 and a split of 16, blue covers
    // columns 16 to 30.
    bitmap->fillRect({double(split), 0.0, double(width - split), double(height)}, blue);
    return bitmap;
}

TEST(ImageBitmapTest, SizeIsTheBitmapsAndScaleOneGivesItsOwnPixels) {
    const auto pixels = filled(31, 17, red);
    ImageBitmap image(pixels);
    EXPECT_EQ(image.getWidth(), 31);
    EXPECT_EQ(image.getHeight(), 17);
    // The very same object, not a copy, so a caller who changes it changes the image.
    EXPECT_EQ(image.getImage(1, 1), pixels);
    EXPECT_EQ(image.getImage(1, 1), pixels);
}

TEST(ImageBitmapTest, HalfScaleOfOddSidesIsTruncatedAndScaledNotCropped) {
    ImageBitmap image(halves(31, 31, 16));
    const auto half = image.getImage(0.5, 0.5);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width(), 15);
    EXPECT_EQ(half->height(), 15);
    EXPECT_EQ(half->getPixel32(0, 0), red);
    // The split at column 16 falls at 8 after halving, and the probes at 6 and 9 keep clear of the
    // mixed edge. A crop would take columns 0 to 14, which are all red.
    EXPECT_EQ(half->getPixel32(6, 14), red);
    EXPECT_EQ(half->getPixel32(9, 7), blue);
    EXPECT_EQ(half->getPixel32(14, 14), blue);
    EXPECT_NE(image.getImage(0.5, 0.5), half);
}

TEST(ImageBitmapTest, AScaleLeavingNoPixelGivesNullWithAWarning) {
    testsupport::RecordingLog log;
    ImageBitmap image(filled(1, 9, red));
    // 1 * 0.5 truncates to a width of 0, while the height stays 9, as the warning says.
    EXPECT_EQ(image.getImage(0.5, 1), nullptr);
    EXPECT_TRUE(log.mentions("warning", "ImageBitmap.getImage cannot make a bitmap of \"0\" x \"9\" pixels"));
    EXPECT_EQ(image.getImage(std::numeric_limits<double>::quiet_NaN(), 1), nullptr);
    EXPECT_EQ(image.getImage(-2, 1), nullptr);
}

TEST(ImageBitmapTest, CopyAtScaleOneBlendsOverTheTarget) {
    auto pixels = filled(2, 2, 0x80FF0000u);
    pixels->setPixel32(1, 1, 0);
    ImageBitmap image(pixels);
    const auto target = filled(6, 6, blue);
    ImageFilters none;
    image.render(*target, 3, 2, 1, 1, none);
    const std::uint32_t blended = target->getPixel32(3, 2);
    EXPECT_EQ(alphaOf(blended), 0xFFu);
    // Red at alpha 0x80 over opaque blue leaves about 0x80 of red and 0x7F of blue, with 2 allowed
    // for rounding. A plain overwrite would have left the alpha at 0x80.
    EXPECT_NEAR(redOf(blended), 0x80, 2);
    EXPECT_NEAR(blueOf(blended), 0x7F, 2);
    // Lies under the source pixel (1, 1), which is fully transparent, so the target shows through.
    EXPECT_EQ(target->getPixel32(4, 3), blue);
    EXPECT_EQ(target->getPixel32(2, 2), blue);
}

TEST(ImageBitmapTest, DrawnPathScalesFromThePlaceWithoutScalingIt) {
    const struct {
        double scaleX;
        double scaleY;
        bool allowCopy;
        int right;
        int bottom;
    } cases[] = {{1, 1, false, 6, 6}, {2, 2, true, 8, 8}, {1, 0.5, true, 6, 5}, {2, 1, false, 8, 6}};
    for (const auto& c : cases) {
        ImageBitmap image(filled(2, 2, red));
        const auto target = filled(12, 12, 0u);
        ImageFilters none;
        image.render(*target, 4, 4, c.scaleX, c.scaleY, none, c.allowCopy);
        const support::InkBox box = support::inkBox(*target, 0x80);
        EXPECT_EQ(box.x0, 4) << c.scaleX << " x " << c.scaleY;
        EXPECT_EQ(box.y0, 4) << c.scaleX << " x " << c.scaleY;
        EXPECT_EQ(box.x1, c.right) << c.scaleX << " x " << c.scaleY;
        EXPECT_EQ(box.y1, c.bottom) << c.scaleX << " x " << c.scaleY;
    }
}

TEST(ImageBitmapTest, FiltersGlowAroundTheImageAndLeaveTheBitmapBare) {
    ImageBitmap image(filled(4, 4, red));
    ImageFilters filters;
    filters.add(std::make_shared<platform::filters::GlowFilter>(0x00FF00, 1.0, 4, 4, 4));
    const auto target = filled(20, 20, 0u);
    image.render(*target, 8, 8, 1, 1, filters);
    EXPECT_EQ(target->getPixel32(9, 9), red);
    // Two pixels left of the image, which begins at column 8, so only the glow can colour it.
    const std::uint32_t halo = target->getPixel32(6, 9);
    EXPECT_GT(alphaOf(halo), 0x40u);
    EXPECT_EQ(redOf(halo), 0u);
    EXPECT_GT(support::greenOf(halo), 0xF0u);
    EXPECT_EQ(target->getPixel32(0, 0), 0u);
    // The filters must not stay on the display object, or a later render without filters would
    // glow too.
    EXPECT_TRUE(image.getRawDisplayObject()->filters().empty());
}

TEST(ImageBitmapTest, HitsInsideTheBoundsAndOnPixelsThatAreNotZero) {
    auto pixels = filled(30, 30, red);
    pixels->setPixel32(5, 5, 0);
    ImageBitmap image(pixels);
    const struct {
        int x;
        int y;
        bool precise;
        bool loose;
    } cases[] = {{0, 0, true, true},    {29, 29, true, true},  {5, 5, false, true},
                 {30, 5, false, false}, {5, 30, false, false}, {-1, 5, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(image.mouseHitTest(c.x, c.y), c.precise) << c.x << ", " << c.y;
        // The loose test asks only about the bounds, so the cleared pixel at (5, 5) still counts
        // as a hit.
        EXPECT_EQ(image.mouseHitTest(c.x, c.y, false), c.loose) << c.x << ", " << c.y;
    }
}

TEST(ImageBitmapTest, WithoutABitmapNothingIsDrawnOrHit) {
    ImageBitmap image(nullptr);
    const auto target = filled(4, 4, 0u);
    ImageFilters filters;
    filters.add(std::make_shared<platform::filters::GlowFilter>());
    image.render(*target, 0, 0, 1, 1, filters);
    image.render(*target, 0, 0, 2, 2, ImageFilters());
    // The box starts at -1 when no pixel was drawn.
    EXPECT_EQ(support::inkBox(*target).x0, -1);
    EXPECT_EQ(image.getWidth(), 0);
    // With a size of 0 x 0 no point is inside, so the loose test fails as well.
    EXPECT_FALSE(image.mouseHitTest(0, 0, false));
    EXPECT_EQ(image.getImage(1, 1), nullptr);
}

} // namespace
} // namespace quorvent::display::img
