/*
 * Checks that interpolation starts at the second point and reaches the first at 1, extrapolating
 * beyond that: a factor of 2 gives (20, 40).
 */
#include "platform/geom/Point.h"

#include <gtest/gtest.h>

using platform::geom::Point;

TEST(PointTest, InterpolateGoesFromTheSecondPointToTheFirst) {
    const Point target(10, 20);
    const Point current(0, 0);
    EXPECT_EQ(Point::interpolate(target, current, 0), current);
    EXPECT_EQ(Point::interpolate(target, current, 1), target);
    EXPECT_EQ(Point::interpolate(target, current, 0.25), Point(2.5, 5));
    EXPECT_EQ(Point::interpolate(target, current, 2), Point(20, 40)) << "not clamped";
}
