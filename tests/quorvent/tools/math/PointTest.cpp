/*
 * Checks the 2D Point: its text, chained arithmetic, lengths, rotation, signed angles,
 * interpolation and copying. Arithmetic, normalize and rotate work on the receiver, while lerp and
 * clone leave it alone and can fill an output they return by reference. Several tests compare
 * addresses to prove that the very same object comes back.
 */
#include "quorvent/tools/math/Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvent::tools::math {
namespace {

void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

// Negative zero loses its sign, and 1e21 is written with an exponent.
TEST(Point, WritesItsTextInTheRuntimeNumberForm) {
    EXPECT_EQ(Point(3, 4.5).toString(), "(3,4.5)");
    EXPECT_EQ(Point(-0.0, 1e21).toString(), "(0,1e+21)");
    EXPECT_EQ(Point().toString(), "(0,0)");
}

TEST(Point, VectorOperationsChangeTheReceiverAndChain) {
    Point p(1, 2);
    // Step by step: (4,6), (5,7), (3,5), (2,5), then doubled to (4,10).
    Point& same = p.add(Point(3, 4)).addValue(1, 1).subtract(Point(2, 2)).subtractValue(1, 0).multiply(2);
    EXPECT_EQ(&same, &p);
    expectPoint(p, 4, 10);
}

TEST(Point, MeasuresLengthsAndDistances) {
    const Point p(3, 4);
    EXPECT_EQ(p.length(), 5);
    EXPECT_EQ(p.sqLength(), 25);
    EXPECT_EQ(p.distanceToSquared(0, 8), 25);
    EXPECT_EQ(p.distanceTo(6, 8), 5);
    EXPECT_EQ(p.dot(2, -1), 2);
    EXPECT_EQ(Point(1, 0).cross(Point(0, 1)), 1);
    EXPECT_EQ(Point(0, 1).cross(Point(1, 0)), -1);
}

// A length of zero or NaN cannot be divided by usefully, so both give the zero vector.
TEST(Point, NormalizeGivesUnitLengthOrZero) {
    expectPoint(Point(3, 4).normalize(), 0.6, 0.8);
    expectPoint(Point(0, 0).normalize(), 0, 0);
    expectPoint(Point(std::numeric_limits<double>::quiet_NaN(), 1).normalize(), 0, 0);
}

struct RotationCase {
    double degrees;
    double x;
    double y;
};

class PointRotation : public testing::TestWithParam<RotationCase> {};

// Plain trigonometry would leave about 6e-17 where 0 belongs, so these turns are compared exactly,
// without tolerance.
TEST_P(PointRotation, QuarterTurnsOfTheUnitVectorAreExact) {
    Point p(1, 0);
    p.rotate(GetParam().degrees);
    EXPECT_EQ(p.x, GetParam().x);
    EXPECT_EQ(p.y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(QuarterTurns, PointRotation,
                         testing::Values(RotationCase{90, 0, 1}, RotationCase{180, -1, 0}, RotationCase{270, 0, -1},
                                         RotationCase{-90, 0, -1}, RotationCase{360, 1, 0}));

// The second argument is a shift applied after turning about 0,0, not a pivot: (2,0) turns to
// (0,2) and moves to (10,22). Turning about (10,20) would end at (30,12).
TEST(Point, RotateMovesByTheOffsetAfterTurning) {
    Point p(2, 0);
    p.rotate(90, Point(10, 20));
    expectPoint(p, 10, 22);
    Point q(1, 1);
    q.rotate(45);
    expectPoint(q, 0, std::sqrt(2.0));
}

// The offset must be read before the point is overwritten: (0,1) plus the old (1,0) is (1,1),
// whereas a late read would give (0,2).
TEST(Point, RotateMayUseItselfAsOffset) {
    Point p(1, 0);
    p.rotate(90, p);
    expectPoint(p, 1, 1);
}

// The result is the receiver's angle minus the argument's, 45 - 90 = -45; with no argument it is
// measured from the positive x axis. A zero vector has no direction and gives NaN.
TEST(Point, DegAngleBetweenIsSigned) {
    EXPECT_DOUBLE_EQ(Point(0, 1).degAngleBetween(), 90);
    EXPECT_DOUBLE_EQ(Point(0, -1).degAngleBetween(), -90);
    EXPECT_DOUBLE_EQ(Point(-2, 0).degAngleBetween(), 180);
    EXPECT_DOUBLE_EQ(Point(1, 1).degAngleBetween(Point(0, 3)), -45);
    EXPECT_DOUBLE_EQ(Point(0, 3).degAngleBetween(Point(1, 1)), 45);
    EXPECT_TRUE(std::isnan(Point(0, 0).degAngleBetween()));
}

TEST(Point, LerpLeavesTheReceiverAndFillsTheOutput) {
    const Point from(0, 10);
    expectPoint(from.lerp(Point(10, 20), 0.25), 2.5, 12.5);
    Point out(99, 99);
    Point& filled = from.lerp(Point(10, 20), 1, out);
    EXPECT_EQ(&filled, &out);
    expectPoint(out, 10, 20);
    expectPoint(from, 0, 10);
}

TEST(Point, CopiesAndClones) {
    const Point source(1.5, -2);
    Point out;
    EXPECT_EQ(&source.clone(out), &out);
    EXPECT_TRUE(out.equals(source));
    Point target;
    target.copy(source);
    EXPECT_TRUE(target.equals(source));
    EXPECT_FALSE(target.equals(Point(1.5, -2.0000001)));
    EXPECT_TRUE(Point::zero.equals(Point(0, 0)));
}

} // namespace
} // namespace quorvent::tools::math
