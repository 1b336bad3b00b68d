/*
 * Pins down two halves of Path: how a requested target is accepted or refused, and how a walker is
 * carried along a route of points. The target tests share a fixture whose listener counts the
 * changed signal, which tells a new target from a repeated one. The walking tests build their own
 * Path, hand it a route with setPath, advance it by distance or time, and compare position, end
 * state and angle. The halves meet in setPath, which also resets targetChanged.
 */
#include "quorvent/iso/motion/components/Path.h"

#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"
#include "quorvent/tools/container/Pool.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace quorvent::iso::motion::components {
namespace {

using tools::container::Pool;

class PathTest : public testing::Test {
protected:
    void SetUp() override {
        path.changed.add([this] { ++changes; });
    }

    // Compares exactly, with no tolerance: an accepted target is stored as given, so any rounding
    // would show.
    void expectTarget(double x, double y) const {
        EXPECT_EQ(path.getTargetX(), x);
        EXPECT_EQ(path.getTargetY(), y);
    }

    Path path{150};
    int changes = 0;
};

TEST_F(PathTest, StartsIdleWithItsSpeedAndDefaultAnimations) {
    EXPECT_EQ(path.moveSpeed, 150);
    EXPECT_EQ(path.moveAnimation, "Walk");
    EXPECT_EQ(path.stopAnimation, "Stand");
    EXPECT_FALSE(path.targetChanged);
    EXPECT_FALSE(path.locked);
    EXPECT_FALSE(path.paused);
    expectTarget(0, 0);
}

TEST_F(PathTest, ANewTargetWaitsForItsRouteAndRaisesChanged) {
    EXPECT_TRUE(path.setNewTarget(10, 20, false));
    expectTarget(10, 20);
    EXPECT_TRUE(path.targetChanged);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(path.setNewTarget(30, 20, false));
    expectTarget(30, 20);
    EXPECT_EQ(changes, 2);
}

TEST_F(PathTest, ATargetWithinAThousandthIsTheSameTarget) {
    struct Case {
        double x;
        double y;
        bool same;
    };
    // Each case moves one axis away from the stored (10, 20). A difference of 0.0005 counts as the
    // same target, 0.0011 as a new one. 9.998 lies below 10, so it would fail if the sign of the
    // difference were not ignored.
    const Case cases[] = {{10, 20, true},       {10.0005, 20, true},  {10, 19.9995, true},
                          {10.0011, 20, false}, {10, 20.0011, false}, {9.998, 20, false}};
    for (const Case& c : cases) {
        Path fresh;
        int raised = 0;
        fresh.changed.add([&raised] { ++raised; });
        fresh.setNewTarget(10, 20, false);
        // Plays the part of a consumer that has dealt with the first target. Left at true, the
        // flag could not show whether the second call raised it.
        fresh.targetChanged = false;
        EXPECT_TRUE(fresh.setNewTarget(c.x, c.y, false));
        EXPECT_EQ(raised, c.same ? 1 : 2) << c.x << ", " << c.y;
        EXPECT_EQ(fresh.targetChanged, !c.same) << c.x << ", " << c.y;
        // A target that counts as the same leaves the old coordinates alone: 10.0005 still reads
        // back as 10.
        EXPECT_EQ(fresh.getTargetX(), c.same ? 10 : c.x);
    }
}

TEST_F(PathTest, TheSameTargetStillTakesTheNewLock) {
    path.setNewTarget(10, 20, false);
    EXPECT_TRUE(path.setNewTarget(10, 20, true));
    EXPECT_TRUE(path.locked);
    EXPECT_EQ(changes, 1);
}

TEST_F(PathTest, ALockedPathRefusesEveryTargetUntilCleared) {
    EXPECT_TRUE(path.setNewTarget(10, 20, true));
    path.targetChanged = false;
    EXPECT_FALSE(path.setNewTarget(30, 40, false));
    // Even the target already held is refused, so the lock is decided before the comparison with
    // the old target.
    EXPECT_FALSE(path.setNewTarget(10, 20, false));
    expectTarget(10, 20);
    EXPECT_TRUE(path.locked);
    EXPECT_FALSE(path.targetChanged);
    EXPECT_EQ(changes, 1);

    path.clear();
    EXPECT_FALSE(path.locked);
    expectTarget(0, 0);
    EXPECT_TRUE(path.setNewTarget(30, 40, false));
    expectTarget(30, 40);
}

TEST_F(PathTest, AfterClearTheOriginIsANewTarget) {
    path.setNewTarget(0, 0, false);
    EXPECT_EQ(changes, 1) << "no target yet, so (0, 0) is new";
    // After clear the getters read (0, 0), just as they do for a real target at the origin. Only
    // the second signal shows that clear forgets the target instead of setting it to zero.
    path.clear();
    EXPECT_FALSE(path.targetChanged);
    EXPECT_TRUE(path.setNewTarget(0, 0, false));
    EXPECT_EQ(changes, 2);
}

TEST_F(PathTest, ATargetThatIsNotAFiniteNumberIsRefusedAndLogged) {
    testsupport::RecordingLog log;
    path.setNewTarget(10, 20, false);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both calls ask for the lock, so the check on locked below shows that a refused target leaves
    // the whole state alone. The bad value is in x here and in y in the next call.
    EXPECT_FALSE(path.setNewTarget(nan, 20, true));
    EXPECT_FALSE(path.setNewTarget(5, std::numeric_limits<double>::infinity(), true));
    expectTarget(10, 20);
    EXPECT_FALSE(path.locked);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.contains("warning", "Path target (\"NaN\", \"20\") refused: not a finite number."));
    EXPECT_TRUE(log.contains("warning", "Path target (\"5\", \"Infinity\") refused: not a finite number."));
}

TEST_F(PathTest, APooledPathIsReadiedByInitAndLosesItsListeners) {
    // Empties the pool so that the instance handed out again below can only be the one released
    // here.
    Pool::clear();
    auto graph = std::make_shared<standard::graph::waypointGraph::WaypointGraph>("ground");
    auto pooled = Pool::get<Path>();
    pooled->init(150, graph);
    EXPECT_EQ(pooled->graph.lock(), graph);
    int raised = 0;
    pooled->changed.add([&raised] { ++raised; });
    pooled->setNewTarget(5, 6, true);
    pooled->paused = true;
    Pool::release(pooled);
    // The local shared_ptr still keeps the graph alive, so an expired reference here means that
    // release dropped it, not that the graph was destroyed.
    EXPECT_EQ(pooled->graph.lock(), nullptr);

    auto again = Pool::get<Path>();
    ASSERT_EQ(again, pooled);
    again->init(80, {});
    EXPECT_EQ(again->moveSpeed, 80);
    EXPECT_FALSE(again->locked);
    EXPECT_TRUE(again->paused) << "paused belongs to the callers";
    EXPECT_TRUE(again->setNewTarget(5, 6, false));
    // The listener belonged to the previous owner.
    EXPECT_EQ(raised, 1);
    Pool::clear();
}

using Route = std::vector<tools::math::Point3D>;

// A failed ASSERT leaves only this helper, which is enough to protect the dereferences below; the
// calling test carries on.
void expectAt(const Path& path, double x, double y, double z) {
    const auto at = path.getPosition();
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, x, 1e-9);
    EXPECT_NEAR(at->y, y, 1e-9);
    EXPECT_NEAR(at->z, z, 1e-9);
}

TEST(PathMove, FollowsTheRouteAcrossSegments) {
    // 75 units a frame: speed 150 and frames of 0.5 s.
    Path path(150);
    path.setPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    path.moveOnTime(0.5);
    expectAt(path, 75, 0, 0);
    EXPECT_FALSE(path.isFinished());
    path.moveOnTime(0.5);
    // 25 units finish segment 0, 50 all of segment 1, nothing is left: the walker stands on the end of
    // segment 1 without stepping past it.
    expectAt(path, 100, 50, 0);
    EXPECT_FALSE(path.isFinished());
    EXPECT_DOUBLE_EQ(path.getDegreeAngle(), 180);
    // The walker already stands on the last point. This further step is what ends the route: the
    // position stays, but no segment is left to give an angle, hence NaN.
    path.moveOnTime(0.5);
    EXPECT_TRUE(path.isFinished());
    expectAt(path, 100, 50, 0);
    EXPECT_TRUE(std::isnan(path.getDegreeAngle()));
}

TEST(PathMove, ARemainderUnderATenthIsDropped) {
    Path path(150);
    path.setPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    // Segment 0 takes 100 and the remaining 0.05 is dropped, as is the separate step of 0.05
    // below. Dropped amounts are not saved up: otherwise the final step of 0.1 would end at 100.2
    // and not at 100.1.
    path.move(100.05);
    expectAt(path, 100, 0, 0);
    EXPECT_DOUBLE_EQ(path.getDegreeAngle(), 270) << "still on segment 0";
    path.move(0.05);
    expectAt(path, 100, 0, 0);
    path.move(0.1);
    expectAt(path, 100.1, 0, 0);
}

TEST(PathMove, OneCallCanCrossTheWholeRoute) {
    Path path;
    // The segments are 0, 50 and 10 long, the last one along z only. The repeated first point must
    // not hold the walker up, and the 1000 units are more than the 60 needed.
    path.setPath({{0, 0, 0}, {0, 0, 0}, {30, 40, 0}, {30, 40, 10}});
    path.move(1000);
    EXPECT_TRUE(path.isFinished());
    expectAt(path, 30, 40, 10);
}

TEST(PathMove, WhatCannotMoveTheWalkerLeavesItWhereItIs) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double distance : {0.0, -20.0, nan}) {
        Path path;
        path.setPath({{0, 0, 0}, {100, 0, 0}});
        path.move(distance);
        expectAt(path, 0, 0, 0);
        EXPECT_FALSE(path.isFinished());
    }
}

TEST(PathMove, ASegmentWithoutAFiniteLengthIsCrossedAtOnce) {
    const double infinity = std::numeric_limits<double>::infinity();
    Path path;
    // Both segments touch the point at infinity, so neither has a finite length that steps of 5
    // could ever use up.
    path.setPath({{0, 0, 0}, {infinity, 0, 0}, {0, 10, 0}});
    path.move(5);
    path.move(5);
    path.move(5);
    EXPECT_TRUE(path.isFinished()) << "no segment holds the walker for ever";
}

TEST(PathMove, RoutesOfAtMostOnePointAreFinished) {
    Path path;
    EXPECT_TRUE(path.isFinished());
    EXPECT_FALSE(path.getPosition().has_value());
    // One point gives a position but no segment, so the route is finished from the start.
    path.setPath({{7, 8, 9}});
    EXPECT_TRUE(path.isFinished());
    expectAt(path, 7, 8, 9);
    EXPECT_TRUE(std::isnan(path.getRadianAngle()));
}

TEST(PathMove, SetPathStartsTheRouteAgainAndTakesTheTargetAsAnswered) {
    Path path(150);
    path.setNewTarget(5, 5, false);
    path.setPath({{0, 0, 0}, {100, 0, 0}});
    // Leaves the walker at x = 50, so the check after the second setPath shows that no progress is
    // carried over.
    path.move(50);
    EXPECT_FALSE(path.targetChanged);
    path.setPath({{0, 0, 0}, {0, 100, 0}});
    expectAt(path, 0, 0, 0);
    EXPECT_EQ(path.getPath().size(), 2u);
}

struct AngleCase {
    tools::math::Point3D from;
    tools::math::Point3D to;
    double radians;
    double degrees;
};

class PathAngle : public testing::TestWithParam<AngleCase> {};

TEST_P(PathAngle, IsTheDirectionOfTheCurrentSegment) {
    const AngleCase& c = GetParam();
    Path path;
    path.setPath({c.from, c.to});
    EXPECT_NEAR(path.getRadianAngle(), c.radians, 1e-12);
    EXPECT_NEAR(path.getDegreeAngle(), c.degrees, 1e-9);
}

// The degrees are 270 minus the angle in degrees: pi / 4 is 45 and gives 225, -pi / 4 gives 315.
// The radians are not brought into one range, as straight towards -y is 3 pi / 2 while the
// diagonal towards -y is negative. Height does not count: a segment along z alone gets the same
// result as one towards -y.
INSTANTIATE_TEST_SUITE_P(Segments, PathAngle,
                         testing::Values(AngleCase{{0, 0, 0}, {0, 10, 0}, std::numbers::pi / 2, 180},
                                         AngleCase{{0, 10, 0}, {0, 0, 0}, 3 * std::numbers::pi / 2, 0},
                                         AngleCase{{0, 0, 0}, {10, 0, 0}, 0, 270},
                                         AngleCase{{0, 0, 0}, {-10, 0, 0}, std::numbers::pi, 90},
                                         AngleCase{{0, 0, 0}, {10, 10, 5}, std::numbers::pi / 4, 225},
                                         AngleCase{{0, 0, 0}, {10, -10, 0}, -std::numbers::pi / 4, 315},
                                         AngleCase{{3, 3, 0}, {3, 3, 9}, 3 * std::numbers::pi / 2, 0}));

} // namespace
} // namespace quorvent::iso::motion::components
