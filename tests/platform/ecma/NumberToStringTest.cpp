/*
 * Checks that `numberToString` writes doubles as ECMAScript does: the shortest digits that read
 * back to the same value, in plain or exponential notation depending on magnitude. The tables
 * compare exact texts for special values, integers, fractions and the ends of the range. A final
 * test sends values through `std::stod` to confirm that no precision is lost.
 */
#include "platform/ecma/NumberToString.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

#include <cmath>
#include <limits>
#include <string>

namespace platform::ecma {
namespace {

struct NumberText {
    double value;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const NumberText& c) {
    return out << std::setprecision(17) << c.value;
}

class NumberToStringTable : public testing::TestWithParam<NumberText> {};

TEST_P(NumberToStringTable, WritesTheRuntimeText) {
    EXPECT_EQ(numberToString(GetParam().value), GetParam().text);
}

// Negative zero loses its sign, so this is one value whose text does not read back to the same
// bits.
INSTANTIATE_TEST_SUITE_P(Special, NumberToStringTable,
                         testing::Values(NumberText{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                                         NumberText{std::numeric_limits<double>::infinity(), "Infinity"},
                                         NumberText{-std::numeric_limits<double>::infinity(), "-Infinity"},
                                         NumberText{0.0, "0"}, NumberText{-0.0, "0"}));

// Plain notation ends just below 1e21. Digits beyond the shortest form are filled with zeros: 2^60
// is 1152921504606846976 but prints as 1152921504606847000. The literal 9007199254740993 is 2^53 +
// 1, which no double holds, so it is already 9007199254740992 when passed.
INSTANTIATE_TEST_SUITE_P(Integral, NumberToStringTable,
                         testing::Values(NumberText{1, "1"}, NumberText{100, "100"}, NumberText{-42, "-42"},
                                         NumberText{4294967296.0, "4294967296"},
                                         NumberText{123456789012345680000.0, "123456789012345680000"},
                                         NumberText{1e20, "100000000000000000000"}, NumberText{1e21, "1e+21"},
                                         NumberText{-1e21, "-1e+21"},
                                         NumberText{9007199254740993.0, "9007199254740992"},
                                         NumberText{9007199254740991.0, "9007199254740991"},
                                         NumberText{-9007199254740991.0, "-9007199254740991"},
                                         NumberText{1152921504606846976.0, "1152921504606847000"}));

// On the small side the switch lies between 0.000001, still plain, and 1e-7.
INSTANTIATE_TEST_SUITE_P(Fractions, NumberToStringTable,
                         testing::Values(NumberText{0.1 + 0.2, "0.30000000000000004"}, NumberText{0.5, "0.5"},
                                         NumberText{4.5, "4.5"}, NumberText{-2.3456, "-2.3456"},
                                         NumberText{123.456, "123.456"}, NumberText{0.000001, "0.000001"},
                                         NumberText{1.5e-6, "0.0000015"}, NumberText{1e-7, "1e-7"},
                                         NumberText{1.5e-7, "1.5e-7"}, NumberText{123e-20, "1.23e-18"},
                                         NumberText{1.0 / 3.0, "0.3333333333333333"},
                                         NumberText{0.49999999999999994, "0.49999999999999994"}));

// Doubles near 1.2e21 lie 262144 apart, while a step in the seventeenth digit is 100000. The
// nearest double to the last literal is therefore written with a final 8 instead of 7.
INSTANTIATE_TEST_SUITE_P(Extremes, NumberToStringTable,
                         testing::Values(NumberText{1.5e300, "1.5e+300"}, NumberText{5e-324, "5e-324"},
                                         NumberText{-5e-324, "-5e-324"},
                                         NumberText{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                                         NumberText{2.2250738585072014e-308, "2.2250738585072014e-308"},
                                         NumberText{1.2345678901234567e21, "1.2345678901234568e+21"}));

TEST(NumberToString, ReadsBackToTheSameNumber) {
    for (const double value : {0.1, 1.0 / 7.0, 6.02214076e23, 9.109e-31, 2.0 / 3.0 * 1e-5, 123456.789e3}) {
        // Exact equality is intended, since a tolerance would hide a missing last digit.
        EXPECT_EQ(std::stod(numberToString(value)), value) << numberToString(value);
    }
}

} // namespace
} // namespace platform::ecma
