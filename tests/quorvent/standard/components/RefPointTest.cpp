/*
 * Checks the marker picture of a reference point: one shared copy is kept for reuse, separate
 * copies can be made, and sampled pixels confirm two diagonal crosses, thin blue over thick red.
 */
#include "quorvent/standard/components/RefPoint.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

namespace quorvent::standard::components {
namespace {

using support::alphaOf;
using support::blueOf;
using support::redOf;

TEST(RefPointTest, TheRepresentationIsMadeOnceAndKept) {
    const auto& picture = RefPoint::representation();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(RefPoint::representation(), picture);
    // Creating directly gives a new picture and leaves the shared one alone.
    EXPECT_NE(RefPoint::createRepresentation(), picture);
}

TEST(RefPointTest, AThinBlueCrossLiesOnAThickRedOne) {
    const auto picture = RefPoint::createRepresentation();
    const auto& pixels = *picture->bitmapData();
    EXPECT_EQ(pixels.width(), 16);
    EXPECT_EQ(pixels.height(), 16);
    EXPECT_FALSE(picture->smoothing());
    const std::uint32_t centre = pixels.getPixel32(8, 8);
    EXPECT_GT(blueOf(centre), redOf(centre));
    // This pixel is off the thin blue line but still within the wider red arm.
    const std::uint32_t beside = pixels.getPixel32(6, 5);
    EXPECT_EQ(alphaOf(beside), 0xFFu);
    EXPECT_GT(redOf(beside), blueOf(beside));
    // The arms run corner to corner, so the middles of the edges stay fully transparent while (14,
    // 1), near a corner, is painted.
    EXPECT_EQ(pixels.getPixel32(8, 1), 0u);
    EXPECT_EQ(pixels.getPixel32(0, 8), 0u);
    EXPECT_GT(alphaOf(pixels.getPixel32(14, 1)), 0u);
}

} // namespace
} // namespace quorvent::standard::components
