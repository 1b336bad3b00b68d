/*
 * Checks colour arithmetic on packed 0xRRGGBB integers: formatting, building and splitting
 * channels, lightening, darkening, random colours and parsing from text. Most tests pair an
 * ordinary value with ones at or past the edge of a channel or of white, since the functions
 * differ in whether they limit each channel or only the packed result. Darkening and text parsing
 * run from tables of cases.
 */
#include "quorvent/tools/assets/Color.h"

#include "support/ScopedRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace quorvent::tools::assets {
namespace {

TEST(Color, ToHexPadsToSixUpperCaseDigits) {
    EXPECT_EQ(Color::toHex(255), "0x0000FF");
    EXPECT_EQ(Color::toHex(0), "0x000000");
    EXPECT_EQ(Color::toHex(0xABCDEF), "0xABCDEF");
    // Six digits is a minimum, not a limit: a larger value keeps its seventh digit instead of
    // being cut.
    EXPECT_EQ(Color::toHex(0x1234567), "0x1234567");
}

TEST(Color, GrayHexFillsAllChannelsWithinRange) {
    EXPECT_EQ(Color::grayHex(0x80), 0x808080u);
    EXPECT_EQ(Color::grayHex(255), 0xFFFFFFu);
    EXPECT_EQ(Color::grayHex(256), 0xFFFFFFu);
    // The largest level still gives white, although repeated over three channels it would not fit
    // in 32 bits.
    EXPECT_EQ(Color::grayHex(std::numeric_limits<std::int32_t>::max()), 0xFFFFFFu);
    EXPECT_EQ(Color::grayHex(-1), 0u);
}

TEST(Color, MaxAndMinWorkPerChannel) {
    // The channels are compared separately: the larger of FF/10, 00/FF and 10/00 gives FF, FF, 10,
    // and the smaller gives 10, 00, 00. Comparing whole numbers would just return one of the
    // arguments.
    EXPECT_EQ(Color::max(0xFF0010, 0x10FF00), 0xFFFF10u);
    EXPECT_EQ(Color::min(0xFF0010, 0x10FF00), 0x100000u);
}

TEST(Color, ClampLimitsToWhite) {
    EXPECT_EQ(Color::clamp(0x1000000), Color::WHITE);
    EXPECT_EQ(Color::clamp(0x123456), 0x123456u);
}

struct DarkenCase {
    std::uint32_t color;
    std::int32_t level;
    std::uint32_t darker;
};

// GoogleTest prints a parameter through this operator, so a failing case shows as colour and
// level.
std::ostream& operator<<(std::ostream& out, const DarkenCase& c) {
    return out << Color::toHex(c.color) << " by " << c.level;
}

class ColorDarken : public testing::TestWithParam<DarkenCase> {};

TEST_P(ColorDarken, LowersEachChannelDownToZero) {
    EXPECT_EQ(Color::darken(GetParam().color, GetParam().level), GetParam().darker);
}

// No channel borrows from its neighbour: 0x102030 lowered by 0x20 gives 00, 00, 10. A level of 300
// is more than any channel holds and ends at black, while zero and negative levels leave the
// colour unchanged.
INSTANTIATE_TEST_SUITE_P(Colors, ColorDarken,
                         testing::Values(DarkenCase{0x808080, 0x10, 0x707070}, DarkenCase{0x102030, 0x20, 0x000010},
                                         DarkenCase{0x000000, 1, 0x000000}, DarkenCase{0xFF00FF, 0x80, 0x7F007F},
                                         DarkenCase{0xFFFFFF, 300, 0x000000}, DarkenCase{0x123456, 0, 0x123456},
                                         DarkenCase{0x123456, -20, 0x123456}));

TEST(Color, TintMovesTowardWhite) {
    // The factor is the share of the original colour that is kept: 1 returns it and 0 gives white.
    // Half of black lands on 127.5 per channel, which becomes 0x80. Factors outside 0 to 1 must
    // still give a valid colour.
    EXPECT_EQ(Color::tint(Color::BLACK, 0.5), 0x808080u);
    EXPECT_EQ(Color::tint(0x336699, 1), 0x336699u);
    EXPECT_EQ(Color::tint(0x336699, 0), Color::WHITE);
    EXPECT_EQ(Color::tint(Color::WHITE, -3), 0xFFFFFFu);
    EXPECT_EQ(Color::tint(Color::BLACK, 2), 0u);
}

TEST(Color, RgbPacksUnmaskedChannelsWithinRange) {
    EXPECT_EQ(Color::rgb(255, 128, 0), 0xFF8000u);
    EXPECT_EQ(Color::toRGB(Color::rgb(255, 128, 0)), (std::array<std::int32_t, 3>{255, 128, 0}));
    // Only the packed value is limited. A red of 256 makes 0x1000000, which is above white and
    // becomes white, while a green of 256 carries into red and gives 0x010000.
    EXPECT_EQ(Color::rgb(256, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Color::rgb(0, 256, 0), 0x010000u);
    EXPECT_EQ(Color::rgb(0, 0, -1), 0u);
}

TEST(Color, ToRGBSplitsTheChannels) {
    EXPECT_EQ(Color::toRGB(0x0A0B0C), (std::array<std::int32_t, 3>{10, 11, 12}));
    EXPECT_EQ(Color::toRGB(Color::MAGENTA), (std::array<std::int32_t, 3>{255, 0, 255}));
}

TEST(Color, RandomSpansBlackToJustBelowWhite) {
    // The draws are fixed in advance and used in order. Half of 0xFFFFFF is 8388607.5, cut down to
    // 0x7FFFFF, and the largest double below 1 gives 0xFFFFFE, so white itself is not reached.
    testsupport::ScopedRandom draws({0, 0.5, std::nextafter(1.0, 0.0)});
    EXPECT_EQ(Color::random(), Color::BLACK);
    EXPECT_EQ(Color::random(), 0x7FFFFFu);
    EXPECT_EQ(Color::random(), Color::WHITE - 1);
}

struct HtmlCase {
    const char* text;
    std::uint32_t color;
};

std::ostream& operator<<(std::ostream& out, const HtmlCase& c) {
    return out << '"' << c.text << '"';
}

class ColorFromHtml : public testing::TestWithParam<HtmlCase> {};

TEST_P(ColorFromHtml, ReadsLikeTheRuntimeParseInt) {
    EXPECT_EQ(Color::fromHtml(GetParam().text), GetParam().color);
}

// One leading # marks hexadecimal, and without it or 0x the digits are decimal, so "255" is 255.
// Reading skips leading space and stops at the first character that is no digit: " #12zz" gives
// 0x12. Text with no digit to read, including a second #, gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, ColorFromHtml,
                         testing::Values(HtmlCase{"#FF8000", 0xFF8000}, HtmlCase{"#ff8000", 0xFF8000},
                                         HtmlCase{"0x00FF00", 0x00FF00}, HtmlCase{" #12zz", 0x12}, HtmlCase{"255", 255},
                                         HtmlCase{"#GG0000", 0}, HtmlCase{"red", 0}, HtmlCase{"", 0},
                                         HtmlCase{"##FF", 0}));

} // namespace
} // namespace quorvent::tools::assets
