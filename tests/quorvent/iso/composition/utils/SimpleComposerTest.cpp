/*
 * Checks the composer that stacks images in list order without any depth information. It takes
 * frames with an image and an offset, computes the box around them, draws them into one bitmap and
 * writes bitmap and offset into the caller's target frame. The helpers build single-colour frames
 * and fetch the one image of the result for pixel checks.
 */
#include "quorvent/iso/composition/utils/SimpleComposer.h"

#include "platform/display/BitmapData.h"
#include "support/FrameModels.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::iso::composition::utils {
namespace {

using Frame = SimpleComposer::Frame;
using testsupport::frames::solidImage;

constexpr std::uint32_t red = 0xFFFF0000u;
constexpr std::uint32_t blue = 0xFF0000FFu;

std::shared_ptr<Frame> frame(int width, int height, std::uint32_t argb, double x, double y) {
    return std::make_shared<Frame>(solidImage(width, height, argb), x, y);
}

std::shared_ptr<platform::display::BitmapData> bitmapOf(const Frame& frame) {
    // A target that was never filled has no datas, so this returns null and lets the test's
    // ASSERT_NE stop before a pixel is read.
    return frame.datas == nullptr ? nullptr : frame.datas->getImage(1, 1);
}

TEST(SimpleComposer, OneImageComesBackWithItsSizeOffsetAndPixels) {
    SimpleComposer composer;
    Frame target;
    composer.compose(target, {frame(40, 60, red, -20, -60)});
    const auto bitmap = bitmapOf(target);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 40);
    EXPECT_EQ(bitmap->height(), 60);
    EXPECT_EQ(target.getOffsetX(), -20);
    EXPECT_EQ(target.getOffsetY(), -60);
    EXPECT_EQ(bitmap->getPixel32(0, 0), red);
    EXPECT_EQ(bitmap->getPixel32(39, 59), red);
}

TEST(SimpleComposer, LaterImagesAreDrawnOverEarlierOnesInABoxCoveringAll) {
    SimpleComposer composer;
    Frame target;
    composer.compose(target, {frame(40, 60, red, -20, -60), frame(10, 10, blue, 15, -70)});
    const auto bitmap = bitmapOf(target);
    ASSERT_NE(bitmap, nullptr);
    // Red spans x -20 to 20 and blue 15 to 25, which gives 45 columns; y runs from -70 to 0, which
    // gives 70 rows.
    EXPECT_EQ(bitmap->width(), 45);
    EXPECT_EQ(bitmap->height(), 70);
    EXPECT_EQ(target.getRealOffsetX(), -20);
    EXPECT_EQ(target.getRealOffsetY(), -70);
    // The second image covers frame pixels (15..24, -70..-61); the first starts at row -60.
    EXPECT_EQ(bitmap->getPixel32(36, 9), blue);
    EXPECT_EQ(bitmap->getPixel32(36, 10), red);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
    // Column 44 is frame x 24, right of red's edge at 20, and row 10 is just below blue, so
    // nothing was drawn there.
    EXPECT_EQ(bitmap->getPixel32(44, 10), 0u);
}

TEST(SimpleComposer, TheBoxFollowsWholeOffsetsAndImagesSitAtTheirRealOnes) {
    SimpleComposer composer;
    Frame target;
    composer.compose(target, {frame(4, 4, red, -20.4, 0), frame(2, 2, blue, -10, 0)});
    const auto bitmap = bitmapOf(target);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(target.getOffsetX(), -20);
    // The box runs from the whole offset -20 to blue's right edge at -8. Column 3 spans -17 to -16
    // while red ends at -16.4, so its alpha stays below full.
    EXPECT_EQ(bitmap->width(), 12);
    // Drawn 0.4 pixel left of the box: its last column is only partly inside.
    EXPECT_EQ(bitmap->getPixel32(0, 1) >> 24, 0xFFu);
    EXPECT_LT(bitmap->getPixel32(3, 1) >> 24, 0xFFu);
}

TEST(SimpleComposer, WithoutImagesTheTargetKeepsWhatItHas) {
    SimpleComposer composer;
    const auto kept = solidImage(2, 2, red);
    Frame target(kept, 3, 4);
    composer.compose(target, {});
    // A null entry and a frame without datas count as no image at all, so this call behaves like
    // the empty list.
    composer.compose(target, {nullptr, std::make_shared<Frame>()});
    EXPECT_EQ(target.datas, kept);
    EXPECT_EQ(target.getOffsetX(), 3);
}

} // namespace
} // namespace quorvent::iso::composition::utils
