/*
 * Checks channel arithmetic on packed ARGB pixels: multiply, then add an offset, with four
 * multipliers before four offsets in the constructor.
 */
#include "platform/geom/ColorTransform.h"

#include <gtest/gtest.h>

using platform::geom::ColorTransform;

TEST(ColorTransformTest, ConcatAppliesTheInnerTransformFirst) {
    ColorTransform outer(0.5, 1, 1, 1, 10, 0, 0, 0);
    const ColorTransform inner(1, 1, 1, 1, 100, 0, 0, 0);
    const std::uint32_t red = 0xFF000000u | (20u << 16);
    // Taken before concat, which changes outer in place. The opposite order would give 20 * 0.5 +
    // 10 + 100 = 120.
    const std::uint32_t expected = outer.transformArgb(inner.transformArgb(red));
    outer.concat(inner);
    EXPECT_EQ(outer.transformArgb(red), expected);
    EXPECT_EQ((expected >> 16) & 0xFF, 70u); // (20 + 100) * 0.5 + 10
}

TEST(ColorTransformTest, TransformClampsEveryChannel) {
    const ColorTransform ct(2, 1, 0, 0.5, 0, -300, 0, 0);
    // Alpha 255 * 0.5 = 127.5 rounds up to 0x80, red 256 caps at 255, green -45 stops at 0.
    EXPECT_EQ(ct.transformArgb(0xFF80FF40u), 0x80FF0000u);
}

TEST(ColorTransformTest, SettingColorReplacesTheColourChannels) {
    ColorTransform ct;
    ct.alphaMultiplier = 0.5;
    ct.setColor(0x336699);
    EXPECT_EQ(ct.color(), 0x336699u);
    EXPECT_EQ(ct.transformArgb(0xFFFFFFFFu), 0x80336699u);
}

TEST(ColorTransformTest, AlphaOnlyIsRecognised) {
    EXPECT_TRUE(ColorTransform(1, 1, 1, 0.3).isAlphaOnly());
    EXPECT_FALSE(ColorTransform(1, 1, 0.9, 1).isAlphaOnly());
    // An alpha offset disqualifies; only the alpha multiplier may differ.
    EXPECT_FALSE(ColorTransform(1, 1, 1, 1, 0, 0, 0, 5).isAlphaOnly());
}
