/*
 * Checks the MathFunction helpers: clamping, inclusive range tests, tolerant equality, angle and
 * logarithm conversion, random intervals and quadratic roots. Clamps and quadratics run as tables
 * of cases, the rest as single tests. NaN counts as an input with its own expected outcome, and
 * because NaN never equals itself those outcomes go through std::isnan. The random test scripts
 * its draws beforehand, so the order of its calls matters.
 */
#include "quorvent/tools/math/MathFunction.h"

#include "support/ScopedRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace quorvent::tools::math {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// One row feeds both the double and the int32 clamp. Its numbers must therefore be whole and fit
// in 32 bits, since the test casts them; NaN cannot be listed here because casting it to an
// integer is undefined.
struct ClampCase {
    double value;
    double min;
    double max;
    double clamped;
};

class ClampTable : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampTable, FloatAndIntClampsAgree) {
    const auto& c = GetParam();
    EXPECT_EQ(MathFunction::clamp_Float(c.value, c.min, c.max), c.clamped);
    const auto asInt = [](double v) { return static_cast<std::int32_t>(v); };
    EXPECT_EQ(MathFunction::clamp_Int(asInt(c.value), asInt(c.min), asInt(c.max)), asInt(c.clamped));
}

// Covers both sides of the range, its inside and each bound itself, so an off-by-one at 0 or 3
// would show.
INSTANTIATE_TEST_SUITE_P(Ordered, ClampTable,
                         testing::Values(ClampCase{5, 0, 1, 1}, ClampCase{-1, 0, 1, 0}, ClampCase{7, 0, 3, 3},
                                         ClampCase{2, 0, 3, 2}, ClampCase{0, 0, 3, 0}, ClampCase{3, 0, 3, 3}));

// With min above max, a value below min gives min; one above max but not below min gives max.
INSTANTIATE_TEST_SUITE_P(Crossed, ClampTable,
                         testing::Values(ClampCase{4, 5, 3, 5}, ClampCase{10, 5, 3, 3}, ClampCase{-10, 5, 3, 5}));

TEST(MathFunction, ClampFloatKeepsNaN) {
    EXPECT_TRUE(std::isnan(MathFunction::clamp_Float(nan, 0, 1)));
}

// A clamp that compared by subtracting would overflow here: lowest minus 5 does not fit in 32
// bits.
TEST(MathFunction, ClampIntHandlesTheExtremes) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(MathFunction::clamp_Int(lowest, -5, 5), -5);
    EXPECT_EQ(MathFunction::clamp_Int(highest, -5, 5), 5);
}

TEST(MathFunction, InsideIncludesBothBoundsAndRejectsNaN) {
    EXPECT_TRUE(MathFunction::insideWithInclude_Float(0, 0, 1));
    EXPECT_TRUE(MathFunction::insideWithInclude_Float(1, 0, 1));
    EXPECT_TRUE(MathFunction::insideWithInclude_Float(0.5, 0, 1));
    EXPECT_FALSE(MathFunction::insideWithInclude_Float(1.0000001, 0, 1));
    EXPECT_FALSE(MathFunction::insideWithInclude_Float(-0.0000001, 0, 1));
    EXPECT_FALSE(MathFunction::insideWithInclude_Float(nan, 0, 1));
}

// The difference must stay strictly below the tolerance: by default 0.0009 passes and 0.001 does
// not. With 0.5 given, 10 and 10.4 pass because they differ by 0.4. NaN equals nothing, however
// wide the tolerance.
TEST(MathFunction, EqualsExcludesTheEpsilonItself) {
    EXPECT_TRUE(MathFunction::equals(0, 0.0009));
    EXPECT_FALSE(MathFunction::equals(0, 0.001));
    EXPECT_FALSE(MathFunction::equals(0, -0.001));
    EXPECT_TRUE(MathFunction::equals(10, 10.4, 0.5));
    EXPECT_FALSE(MathFunction::equals(nan, nan));
    EXPECT_FALSE(MathFunction::equals(0, nan, 1e9));
}

TEST(MathFunction, ConvertsAngles) {
    EXPECT_DOUBLE_EQ(MathFunction::toRadians(180), std::numbers::pi);
    EXPECT_DOUBLE_EQ(MathFunction::toRadians(-90), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(MathFunction::toDegrees(std::numbers::pi / 4), 45);
    EXPECT_DOUBLE_EQ(MathFunction::toDegrees(MathFunction::toRadians(123.25)), 123.25);
}

TEST(MathFunction, LogarithmsUseTheGivenBases) {
    EXPECT_DOUBLE_EQ(MathFunction::log10(1000), 3);
    EXPECT_DOUBLE_EQ(MathFunction::logY(8, 2), 3);
    EXPECT_DOUBLE_EQ(MathFunction::logY(81, 3), 4);
    EXPECT_DOUBLE_EQ(MathFunction::ln2, std::numbers::ln2);
    EXPECT_DOUBLE_EQ(MathFunction::ln10, std::numbers::ln10);
}

TEST(MathFunction, RandomIntervalDrawsFromThePlatformSource) {
    // The draws scale the width of the interval: -3 + 0 * 8 = -3, then -3 + 0.5 * 8 = 1. The third
    // is the largest double below 1 and must still land under the upper bound.
    testsupport::ScopedRandom draws({0, 0.5, std::nextafter(1.0, 0.0)});
    EXPECT_EQ(MathFunction::randomInterval(-3, 5), -3);
    EXPECT_EQ(MathFunction::randomInterval(-3, 5), 1);
    EXPECT_LT(MathFunction::randomInterval(-3, 5), 5);
    // The width is 0 here, so the result is 2 whatever is drawn.
    EXPECT_EQ(MathFunction::randomInterval(2, 2), 2);
}

// Roots are listed in the order they are returned, with NaN for a root that does not exist.
struct QuadraticCase {
    double a;
    double b;
    double c;
    double first;
    double second;
};

class QuadraticTable : public testing::TestWithParam<QuadraticCase> {};

void expectRoot(double actual, double expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_DOUBLE_EQ(actual, expected);
    }
}

TEST_P(QuadraticTable, FindsTheRealRoots) {
    const auto& q = GetParam();
    const auto [first, second] = MathFunction::resolveQuadraticFunction(q.a, q.b, q.c);
    expectRoot(first, q.first);
    expectRoot(second, q.second);
}

// The first root subtracts the square root of the discriminant, so a negative a swaps the order:
// for -1, 3, -2 it is (-3 - 1) / -2 = 2, then (-3 + 1) / -2 = 1. A zero discriminant fills only
// the first root; a negative or NaN one fills neither.
INSTANTIATE_TEST_SUITE_P(Roots, QuadraticTable,
                         testing::Values(QuadraticCase{1, -3, 2, 1, 2}, QuadraticCase{-1, 3, -2, 2, 1},
                                         QuadraticCase{2, 0, -8, -2, 2}, QuadraticCase{1, 2, 1, -1, nan},
                                         QuadraticCase{1, 0, 1, nan, nan}, QuadraticCase{nan, 1, 1, nan, nan}));

// The discriminant is 4, so the roots become (-2 - 2) / 0, which is minus infinity, and (-2 + 2) /
// 0, which is NaN.
TEST(MathFunction, QuadraticWithoutSquareTermDividesByZero) {
    const auto [first, second] = MathFunction::resolveQuadraticFunction(0, 2, 1);
    EXPECT_EQ(first, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(second));
}

} // namespace
} // namespace quorvent::tools::math
