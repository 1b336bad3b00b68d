/*
 * Checks three-way comparators for integers, floating-point numbers, strings and enumeration-like
 * values, each in an ascending and a descending form. A negative result puts the first argument
 * earlier and 0 means a tie. The tables state the ascending order only and expect the descending
 * form to give its negation.
 */
#include "quorvent/tools/sort/SortFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::tools::sort {
namespace {

// The integer comparators are held to the sign of their result, not its size, so both sides are
// reduced to -1, 0 or 1.
int sign(std::int32_t value) {
    return (value > 0) - (value < 0);
}

// Returning a - b would fail here: INT_MIN - 1 does not fit in 32 bits, and wrapping around would
// make it positive, reversing the order.
TEST(SortFunctionsTest, IntegersCompareWithoutOverflow) {
    struct Case {
        std::int32_t a;
        std::int32_t b;
        int order;
    };
    const std::vector<Case> cases{
        {3, 7, -1},
        {7, 3, 1},
        {5, 5, 0},
        {INT_MIN, INT_MAX, -1},
        {INT_MAX, INT_MIN, 1},
        {INT_MIN, 1, -1},
        {INT_MAX, -1, 1},
        {INT_MIN, INT_MIN, 0},
        {-1, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(SortFunctions::ascendingInt(c.a, c.b)), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(SortFunctions::descendingInt(c.a, c.b)), -c.order) << c.a << " vs " << c.b;
    }
}

// Infinity minus itself is NaN, which has no sign and so gives 0, as a NaN argument does. The
// largest value minus its negative overflows to infinity, which still has the right sign.
TEST(SortFunctionsTest, NumbersCompareByTheSignOfTheirDifference) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const double largest = std::numeric_limits<double>::max();
    struct Case {
        double a;
        double b;
        std::int32_t ascending;
    };
    const std::vector<Case> cases{
        {2, 2, 0},
        {1.5, 2, -1},
        {2, 1.5, 1},
        {nan, 1, 0},
        {infinity, infinity, 0},
        {-infinity, infinity, -1},
        {largest, -largest, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SortFunctions::ascendingFloat(c.a, c.b), c.ascending) << c.a << " vs " << c.b;
        EXPECT_EQ(SortFunctions::descendingFloat(c.a, c.b), -c.ascending) << c.a << " vs " << c.b;
    }
}

// The order of "Z" and "_" shows that letters are folded to small ones, not capitals: 'z' lies
// after '_' while 'Z' lies before it. The accented letter needs its bytes read as unsigned, since
// as negative chars they would sort before 'z'.
TEST(SortFunctionsTest, StringsIgnoreCaseAndPutPrefixesFirst) {
    struct Case {
        std::string_view a;
        std::string_view b;
        std::int32_t ascending;
    };
    const std::vector<Case> cases{
        {"abc", "ABD", -1},     {"Abc", "abc", 0}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0},
        {"", "a", -1},          {"B", "a", 1},     {"Z", "_", 1}, // '_' lies between the capitals and the small letters
        {"a\xc3\xa9", "az", 1},                                   // bytes above ASCII sort after it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SortFunctions::ascendingString(c.a, c.b), c.ascending) << c.a << " vs " << c.b;
        EXPECT_EQ(SortFunctions::descendingString(c.a, c.b), -c.ascending) << c.a << " vs " << c.b;
    }
}

TEST(SortFunctionsTest, SortsGraphNamesWithTheStandardAlgorithms) {
    std::vector<std::string> names{"street", "Park", "park2", "Harbour"};
    // std::ranges::sort expects a yes-or-no "comes before", so the three-way result is compared
    // with 0; passing it directly would treat -1 as true as well as 1.
    std::ranges::sort(names, [](const auto& a, const auto& b) { return SortFunctions::ascendingString(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"Harbour", "Park", "park2", "street"}));
}

// Offers just index() and name(), which is enough for the enumeration comparators to accept it.
struct Colour {
    std::int32_t position;
    std::string label;
    std::int32_t index() const { return position; }
    const std::string& name() const { return label; }
};

// The two orders oppose each other, red first by index and Blue first by name, so mixing up the
// keys would fail.
TEST(SortFunctionsTest, EnumerationValuesCompareByIndexOrByName) {
    const Colour red{0, "red"};
    const Colour blue{2, "Blue"};
    EXPECT_LT(SortFunctions::ascendingEnumByIndex(red, blue), 0);
    EXPECT_GT(SortFunctions::descendingEnumByIndex(red, blue), 0);
    EXPECT_EQ(SortFunctions::ascendingEnumByIndex(red, red), 0);
    EXPECT_GT(SortFunctions::ascendingEnumByName(red, blue), 0);
    EXPECT_LT(SortFunctions::descendingEnumByName(red, blue), 0);
}

} // namespace
} // namespace quorvent::tools::sort
