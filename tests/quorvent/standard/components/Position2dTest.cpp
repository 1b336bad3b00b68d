/*
 * Checks a 2D position made of a coordinate point, an angle in degrees and a look-at vector that
 * follows the angle. Angles are stored from 0 up to but not including 360, and turns or moves of
 * less than about a thousandth are ignored. Looking at a point or along a direction computes an
 * angle and stores it under the same rules, so unusable results leave the old angle in place.
 */
#include "quorvent/standard/components/Position2d.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace quorvent::standard::components {
namespace {

// Whole turns are removed and negatives lifted: -720.5 leaves -0.5, which becomes 359.5. For
// -1e-20, adding 360 rounds to exactly 360, which must end as 0. Starting at 10 makes a stored 0
// distinguishable from a refused change.
TEST(Position2dTest, AnglesAreBroughtIntoAFullTurn) {
    const struct {
        double from;
        double to;
        double stored;
    } cases[] = {
        {0, -90, 270},
        {0, 720, 0},
        {0, 360, 0},
        {0, 0.0004, 0},
        {10, -360, 0},
        {10, -720.5, 359.5},
        {10, 359.9999, 359.9999},
        {10, -1e-20, 0},
        {10, 1e20, 280},
        {10, -1e20, 80},
        {10, 1e300, std::fmod(1e300, 360.0)},
        {10, 90, 90},
    };
    for (const auto& c : cases) {
        Position2d position(0, 0, c.from);
        EXPECT_EQ(position.set_angle(c.to), c.stored) << c.from << " to " << c.to;
        EXPECT_EQ(position.get_angle(), c.stored) << c.from << " to " << c.to;
        EXPECT_GE(position.get_angle(), 0.0);
        EXPECT_LT(position.get_angle(), 360.0);
        // Removing whole turns from -360 can leave negative zero, which equals 0 in the checks
        // above; only the sign bit shows it.
        EXPECT_FALSE(std::signbit(position.get_angle())) << c.from << " to " << c.to;
    }
}

TEST(Position2dTest, ASmallTurnChangesNothing) {
    Position2d position(0, 0, 100);
    EXPECT_EQ(position.set_angle(100.0009), 100.0);
    // Once a turn is large enough, the exact angle is stored, without rounding to the threshold.
    EXPECT_EQ(position.set_angle(100.002), 100.002);
}

TEST(Position2dTest, AnglesThatAreNotNumbersAreRefused) {
    testsupport::RecordingLog log;
    Position2d position(0, 0, 45);
    EXPECT_EQ(position.set_angle(std::numeric_limits<double>::infinity()), 45.0);
    EXPECT_EQ(position.set_angle(std::nan("")), 45.0);
    EXPECT_TRUE(log.contains("warning", "Position2d angle \"Infinity\" refused: not a finite number."));
    EXPECT_TRUE(log.contains("warning", "Position2d angle \"NaN\" refused: not a finite number."));
}

// The vector is (-sin, cos) of the angle. Quarter turns are compared exactly, which plain
// floating-point trigonometry would miss: the sine of pi in doubles is about 1.2e-16, not 0.
TEST(Position2dTest, TheLookAtVectorTurnsWithTheAngleExactlyOnQuarterTurns) {
    const struct {
        double angle;
        double x;
        double y;
    } cases[] = {{0, 0, 1}, {90, -1, 0}, {180, 0, -1}, {270, 1, 0}, {-90, 1, 0}};
    for (const auto& c : cases) {
        Position2d position(0, 0, c.angle);
        EXPECT_EQ(position.lookAtVector.x, c.x) << c.angle;
        EXPECT_EQ(position.lookAtVector.y, c.y) << c.angle;
    }
    Position2d position(0, 0, 45);
    EXPECT_DOUBLE_EQ(position.lookAtVector.x, -std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(position.lookAtVector.y, std::sqrt(0.5));
}

TEST(Position2dTest, LookingAtAPointOrAlongADirection) {
    Position2d position(10, 10, 0);
    // The raw angle is the direction's atan2 in degrees plus 270, not reduced to one turn: (0, 1)
    // gives 90 + 270 = 360 and (-1, 0) gives 180 + 270 = 450. Asking for it does not turn the
    // position.
    EXPECT_EQ(position.getLookAtAngle(0, 1, false), 360.0);
    EXPECT_EQ(position.getLookAtAngle(1, 0, false), 270.0);
    EXPECT_EQ(position.getLookAtAngle(-1, 0, false), 450.0);
    EXPECT_EQ(position.get_angle(), 0.0);

    // With true the arguments are a point, so the direction is taken from (10, 10): here (0, -1),
    // giving -90 + 270 = 180. With false they are the direction itself.
    position.lookAt(10, 0, true);
    EXPECT_EQ(position.get_angle(), 180.0);
    position.lookAt(0, 10, true);
    EXPECT_EQ(position.get_angle(), 90.0);
    position.lookAt(0, 1, false);
    EXPECT_EQ(position.get_angle(), 0.0);
    // Looking at its own place gives a zero direction, whose atan2 is 0, hence 270.
    position.lookAt(10, 10, true);
    EXPECT_EQ(position.get_angle(), 270.0);
    position.lookAt(std::nan(""), 3, true);
    EXPECT_EQ(position.get_angle(), 270.0);
}

TEST(Position2dTest, CoordsMoveInPlaceAndInitGivesNewOnes) {
    Position2d position(1, 2, 0);
    const std::shared_ptr<tools::math::Point> held = position.coords;
    // Both axes are within 0.001 of the stored values, so nothing moves. In the next call y is far
    // off, and then x takes its 1.0009 as well.
    position.setCoords(1.0009, 1.9995);
    EXPECT_EQ(held->x, 1.0);
    EXPECT_EQ(held->y, 2.0);
    position.setCoords(1.0009, 5);
    EXPECT_EQ(held->x, 1.0009);
    EXPECT_EQ(held->y, 5.0);

    EXPECT_EQ(&position.init(7, 8, 90), &position);
    // Anyone holding the old point keeps its last values and no longer follows the position after
    // init.
    EXPECT_NE(position.coords, held);
    EXPECT_EQ(position.coords->x, 7.0);
    EXPECT_EQ(held->x, 1.0009);
    EXPECT_EQ(position.get_angle(), 90.0);
}

// A distance equal to the limit is not near: (3, 4) lies exactly 5 away and fails at 5, and a
// point is not near itself within 0.
TEST(Position2dTest, NearIsStrictlyCloser) {
    Position2d a(0, 0, 0);
    const struct {
        double x;
        double y;
        double distance;
        bool near;
    } cases[] = {{3, 4, 5, false}, {3, 4, 5.0001, true}, {0, 0, 0, false}, {0, 0, 0.1, true}, {-3, -4, 6, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(a.near(Position2d(c.x, c.y, 0), c.distance), c.near)
            << c.x << ", " << c.y << " within " << c.distance;
    }
}

} // namespace
} // namespace quorvent::standard::components
