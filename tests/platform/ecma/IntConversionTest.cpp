/*
 * Pins down the conversion of doubles to 32-bit integers, signed and unsigned, as ECMAScript
 * defines it. One parameterized test feeds each case to both `toInt32` and `toUint32`, so a row
 * shows the same 32 bits read in two ways. The tables cover values in range, values that wrap
 * modulo 2^32, and values that are not finite.
 */
#include "platform/ecma/IntConversion.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::ecma {
namespace {

constexpr double twoTo31 = 2147483648.0;
constexpr double twoTo32 = 4294967296.0;

struct IntCase {
    double value;
    std::int32_t asInt;
    std::uint32_t asUint;
};

// GoogleTest finds this by argument-dependent lookup and prints the case with it; 17 digits tell
// any two doubles apart.
std::ostream& operator<<(std::ostream& out, const IntCase& c) {
    return out << std::setprecision(17) << c.value;
}

class IntConversionTable : public testing::TestWithParam<IntCase> {};

TEST_P(IntConversionTable, TruncatesAndWraps) {
    EXPECT_EQ(toInt32(GetParam().value), GetParam().asInt) << GetParam().value;
    EXPECT_EQ(toUint32(GetParam().value), GetParam().asUint) << GetParam().value;
}

// The fraction is dropped toward zero before wrapping: -3.7 becomes -3, and as unsigned 4294967296
// - 3 = 4294967293.
INSTANTIATE_TEST_SUITE_P(InRange, IntConversionTable,
                         testing::Values(IntCase{0, 0, 0}, IntCase{-0.0, 0, 0}, IntCase{3.7, 3, 3},
                                         IntCase{-3.7, -3, 4294967293u}, IntCase{-1, -1, 4294967295u},
                                         IntCase{twoTo31 - 1, 2147483647, 2147483647u},
                                         IntCase{-twoTo31, std::numeric_limits<std::int32_t>::min(), 2147483648u}));

// The largest double is a multiple of 2^32, so nothing remains of it.
INSTANTIATE_TEST_SUITE_P(Wrapping, IntConversionTable,
                         testing::Values(IntCase{twoTo32 + 5, 5, 5},
                                         IntCase{twoTo31, std::numeric_limits<std::int32_t>::min(), 2147483648u},
                                         IntCase{twoTo32, 0, 0}, IntCase{twoTo32 - 1, -1, 4294967295u},
                                         IntCase{-twoTo32 - 1, -1, 4294967295u}, IntCase{1e20, 1661992960, 1661992960u},
                                         IntCase{-1e20, -1661992960, 2632974336u},
                                         IntCase{std::numeric_limits<double>::max(), 0, 0}));

INSTANTIATE_TEST_SUITE_P(NotFinite, IntConversionTable,
                         testing::Values(IntCase{std::numeric_limits<double>::quiet_NaN(), 0, 0},
                                         IntCase{std::numeric_limits<double>::infinity(), 0, 0},
                                         IntCase{-std::numeric_limits<double>::infinity(), 0, 0}));

} // namespace
} // namespace platform::ecma
