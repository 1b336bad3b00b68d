/*
 * Samples `mathRandom` for its half-open range and its variety.
 */
#include "platform/ecma/MathRandom.h"

#include <gtest/gtest.h>

#include <set>

namespace platform::ecma {
namespace {

TEST(MathRandom, DrawsVariedValuesFromZeroIncludedToOneExcluded) {
    std::set<double> seen;
    for (int i = 0; i < 10000; ++i) {
        const double value = mathRandom();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        seen.insert(value);
    }
    // Up to 99 repeats among the 10000 draws are tolerated.
    EXPECT_GT(seen.size(), 9900u);
}

} // namespace
} // namespace platform::ecma
