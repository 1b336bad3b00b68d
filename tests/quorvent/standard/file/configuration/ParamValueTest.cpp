/*
 * Pins down how ParamValue turns configuration text into typed values. Missing text is passed as
 * nullopt, and each conversion answers it in its own way: no value for integers and points, NaN
 * for floats, false for booleans and an empty list for arrays.
 */
#include "quorvent/standard/file/configuration/ParamValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::standard::file::configuration {
namespace {

TEST(ParamValue, Integers) {
    // A 0x prefix means hexadecimal, but a leading zero does not mean octal, so "010" is 10.
    // Reading stops at the first character that does not fit.
    EXPECT_EQ(ParamValue::toInt("0x10"), 16);
    EXPECT_EQ(ParamValue::toInt("12abc"), 12);
    EXPECT_EQ(ParamValue::toInt("  -7"), -7);
    EXPECT_EQ(ParamValue::toInt("010"), 10);
    // This is 2^32 + 1, which wraps around to 1 in 32 bits.
    EXPECT_EQ(ParamValue::toInt("4294967297"), 1);
    EXPECT_EQ(ParamValue::toInt("abc"), std::nullopt);
    EXPECT_EQ(ParamValue::toInt(std::nullopt), std::nullopt);
}

TEST(ParamValue, Numbers) {
    // The exponent is read, 2.5 * 10 = 25, and the trailing unit is ignored.
    EXPECT_EQ(ParamValue::toFloat(" 2.5e1px"), 25);
    EXPECT_TRUE(std::isnan(ParamValue::toFloat("px")));
    EXPECT_TRUE(std::isnan(ParamValue::toFloat(std::nullopt)));
}

TEST(ParamValue, BooleansAreOnlyTheWordTrue) {
    EXPECT_TRUE(ParamValue::toBool("TRUE"));
    EXPECT_TRUE(ParamValue::toBool("true"));
    EXPECT_FALSE(ParamValue::toBool("1"));
    EXPECT_FALSE(ParamValue::toBool("yes"));
    // Case is ignored but spaces are not trimmed, so a leading blank already makes it false.
    EXPECT_FALSE(ParamValue::toBool(" true"));
    EXPECT_FALSE(ParamValue::toBool(std::nullopt));
}

TEST(ParamValue, Points) {
    EXPECT_TRUE(ParamValue::toPoint("3;4")->equals(tools::math::Point(3, 4)));
    // Pieces after the second are dropped, whereas a single piece gives no point at all.
    EXPECT_TRUE(ParamValue::toPoint("1;2;3")->equals(tools::math::Point(1, 2)));
    EXPECT_EQ(ParamValue::toPoint("3"), std::nullopt);
    EXPECT_EQ(ParamValue::toPoint(std::nullopt), std::nullopt);
}

TEST(ParamValue, ListsKeepEmptyPieces) {
    // Three separators give four pieces, including the one after the last semicolon.
    EXPECT_EQ(ParamValue::toArray_String("a;;b;"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(ParamValue::toArray_String(""), std::vector<std::string>{""});
    EXPECT_TRUE(ParamValue::toArray_String(std::nullopt).empty());
    EXPECT_EQ(ParamValue::_new("x"), "x");
}

} // namespace
} // namespace quorvent::standard::file::configuration
