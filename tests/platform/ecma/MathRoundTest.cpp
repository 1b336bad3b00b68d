/*
 * Checks `mathRound` against ECMAScript rounding, where halves go up rather than away from zero,
 * so -2.5 gives -2. The tables also hold inputs for which `floor(x + 0.5)` would go wrong.
 */
#include "platform/ecma/MathRound.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

#include <cmath>
#include <limits>

namespace platform::ecma {
namespace {

struct RoundCase {
    double value;
    double rounded;
};

std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
    return out << std::setprecision(17) << c.value;
}

class MathRoundTable : public testing::TestWithParam<RoundCase> {};

TEST_P(MathRoundTable, RoundsHalvesTowardPositiveInfinity) {
    const double actual = mathRound(GetParam().value);
    EXPECT_EQ(actual, GetParam().rounded) << GetParam().value;
    // Needed because -0.0 == 0.0: the sign of a zero result escapes the comparison above.
    EXPECT_EQ(std::signbit(actual), std::signbit(GetParam().rounded)) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Halves, MathRoundTable,
                         testing::Values(RoundCase{2.5, 3}, RoundCase{-2.5, -2}, RoundCase{0.5, 1},
                                         RoundCase{-0.5, -0.0}, RoundCase{127.5, 128}, RoundCase{-3.5, -3}));

INSTANTIATE_TEST_SUITE_P(
    Others, MathRoundTable,
    testing::Values(RoundCase{2.4, 2}, RoundCase{-2.6, -3}, RoundCase{10.4, 10}, RoundCase{-0.4, -0.0},
                    RoundCase{-0.0, -0.0}, RoundCase{0.49999999999999994, 0},
                    RoundCase{4503599627370497.0, 4503599627370497.0},
                    RoundCase{-4503599627370497.0, -4503599627370497.0}, RoundCase{1e300, 1e300},
                    RoundCase{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}));

// Kept out of the tables, since NaN compares unequal even to itself.
TEST(MathRound, KeepsNaN) {
    EXPECT_TRUE(std::isnan(mathRound(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace
} // namespace platform::ecma
