/*
 * Checks the edge rules of rectangles: left and top edges belong to them, right and bottom do not,
 * and empty ones add nothing.
 */
#include "platform/geom/Rectangle.h"

#include <gtest/gtest.h>

#include <limits>

using platform::geom::Rectangle;

TEST(RectangleTest, ContainsIsHalfOpen) {
    const Rectangle r(10, 20, 5, 5);
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_TRUE(r.contains(14.9, 24.9));
    EXPECT_FALSE(r.contains(15, 22));
    EXPECT_FALSE(r.contains(12, 25));
}

TEST(RectangleTest, UnionIgnoresEmptyOperands) {
    const Rectangle empty(100, 100, 0, 0);
    const Rectangle r(1, 2, 3, 4);
    EXPECT_EQ(empty.unionWith(r), r);
    EXPECT_EQ(r.unionWith(empty), r);
    // The right edge stays 4 and the bottom 6, so from (-1, 0) the size is 5 x 6.
    EXPECT_EQ(r.unionWith(Rectangle(-1, 0, 1, 1)), Rectangle(-1, 0, 5, 6));
}

TEST(RectangleTest, IntersectionWithoutOverlapIsEmptyAtOrigin) {
    const Rectangle a(0, 0, 10, 10);
    EXPECT_EQ(a.intersection(Rectangle(10, 0, 5, 5)), Rectangle());
    // Sharing only the edge x = 10 is no overlap.
    EXPECT_FALSE(a.intersects(Rectangle(10, 0, 5, 5)));
    EXPECT_EQ(a.intersection(Rectangle(5, -5, 10, 10)), Rectangle(5, 0, 5, 5));
}

TEST(RectangleTest, NegativeOrNanSidesAreEmpty) {
    EXPECT_TRUE(Rectangle(0, 0, -1, 5).isEmpty());
    // NaN fails every ordered comparison, so a plain "side <= 0" test would miss it.
    EXPECT_TRUE(Rectangle(0, 0, 5, std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_FALSE(Rectangle(0, 0, 0.5, 0.5).isEmpty());
}
