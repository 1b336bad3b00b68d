/*
 * Checks which points a Rectangle contains, its text, its exact equality and its cloning.
 * Containment runs over two tables, one for positive sizes and one where width or height is
 * negative.
 */
#include "quorvent/tools/math/Rectangle.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace quorvent::tools::math {
namespace {

struct ContainsCase {
    Rectangle rectangle;
    double px;
    double py;
    bool inside;
};

// GoogleTest prints a failing parameter through this operator, so the report shows the rectangle
// and the point.
std::ostream& operator<<(std::ostream& out, const ContainsCase& c) {
    return out << c.rectangle.toString() << " (" << c.px << "," << c.py << ")";
}

class RectangleContains : public testing::TestWithParam<ContainsCase> {};

TEST_P(RectangleContains, IncludesBothEdges) {
    EXPECT_EQ(GetParam().rectangle.contains(GetParam().px, GetParam().py), GetParam().inside);
}

// Right and bottom edges count as inside, so a rectangle of size zero still contains its own
// corner. A NaN coordinate is never inside.
INSTANTIATE_TEST_SUITE_P(
    PositiveSize, RectangleContains,
    testing::Values(ContainsCase{{0, 0, 10, 5}, 10, 5, true}, ContainsCase{{0, 0, 10, 5}, 0, 0, true},
                    ContainsCase{{0, 0, 10, 5}, 5, 2.5, true}, ContainsCase{{0, 0, 10, 5}, 10.0001, 0, false},
                    ContainsCase{{0, 0, 10, 5}, 5, -0.0001, false}, ContainsCase{{0, 0, 0, 0}, 0, 0, true},
                    ContainsCase{{0, 0, 10, 5}, std::numeric_limits<double>::quiet_NaN(), 1, false}));

// A negative size extends back from the corner: 10 with width -5 spans 5 to 10. The axes are
// independent, so {10, 10, 5, -5} covers x from 10 to 15 and y from 5 to 10.
INSTANTIATE_TEST_SUITE_P(
    NegativeSize, RectangleContains,
    testing::Values(ContainsCase{{10, 10, -5, -5}, 7, 7, true}, ContainsCase{{10, 10, -5, -5}, 5, 10, true},
                    ContainsCase{{10, 10, -5, -5}, 11, 7, false}, ContainsCase{{10, 10, -5, -5}, 7, 4.9, false},
                    ContainsCase{{10, 10, 5, -5}, 12, 6, true}, ContainsCase{{10, 10, 5, -5}, 12, 11, false}));

TEST(Rectangle, WritesItsText) {
    EXPECT_EQ(Rectangle(1, 2.5, 30, -4).toString(), "(1,2.5 30x-4)");
}

TEST(Rectangle, EqualityComparesAllFourFieldsExactly) {
    const Rectangle r(1, 2, 3, 4);
    EXPECT_TRUE(r.equals(Rectangle(1, 2, 3, 4)));
    EXPECT_FALSE(r.equals(Rectangle(1, 2, 3, 4.000001)));
    EXPECT_FALSE(r.equals(Rectangle(0, 2, 3, 4)));
}

TEST(Rectangle, CloneFillsTheOutput) {
    const Rectangle r(1, 2, 3, 4);
    Rectangle out;
    EXPECT_EQ(&r.clone(out), &out);
    EXPECT_TRUE(out.equals(r));
}

} // namespace
} // namespace quorvent::tools::math
