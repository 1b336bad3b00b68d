/*
 * Checks the geometry of a single polygon: its bounding box, crossing tests against walks, the
 * point-inside test, projection onto edges and the way out past the boundary. Polygons are filled
 * corner by corner and then get their box, which the crossing and inside tests depend on. Most
 * cases use a square and an L, the L because its notch lies within the box but outside the shape.
 * Corners are shared waypoints told apart by identity, not by place or id.
 */
#include "quorvent/standard/graph/freeRoaming/Obstacle.h"

#include "quorvent/standard/graph/core/Waypoint.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace quorvent::standard::graph::freeRoaming {
namespace {

using core::Waypoint;
using testsupport::xmlText;
using tools::math::Point3D;
using WaypointPtr = Obstacle::WaypointPtr;

void expectPoint3D(const Point3D& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// A null name has to become an empty optional, because a std::string may not be built from a null
// pointer. Ids start at 0 for each polygon, so corners of different polygons share ids.
std::unique_ptr<Obstacle> polygon(const std::vector<std::pair<double, double>>& corners, const char* name = nullptr) {
    auto obstacle = std::make_unique<Obstacle>(name ? std::optional<std::string>(name) : std::nullopt);
    std::int32_t id = 0;
    for (const auto& [x, y] : corners) {
        obstacle->addWaypoint(std::make_shared<Waypoint>(x, y, 0, id++));
    }
    // Has to follow the last corner, or the box would not cover the whole shape.
    obstacle->computeBoundingBox();
    return obstacle;
}

// A square 100 wide from the origin, and an L whose notch is its reflex corner at (40, 40).
class ObstacleTest : public testing::Test {
protected:
    std::unique_ptr<Obstacle> square = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, "square");
    // The notch covers x and y from 40 to 100, which is where the box and the shape disagree.
    std::unique_ptr<Obstacle> ell = polygon({{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}});
};

TEST_F(ObstacleTest, TheBoxHoldsPointsStrictlyInside) {
    // The height of 9 plays no part, while points on the border, such as (0, 50), are outside.
    EXPECT_TRUE(square->isPointInsideAABB({50, 50, 9}));
    EXPECT_FALSE(square->isPointInsideAABB({0, 50, 0}));
    EXPECT_FALSE(square->isPointInsideAABB({50, 100, 0}));
    EXPECT_FALSE(square->isPointInsideAABB({-1, 50, 0}));
}

TEST_F(ObstacleTest, AnObstacleWithoutABoxYetBlocksNothing) {
    Obstacle fresh;
    fresh.addWaypoint(std::make_shared<Waypoint>(0, 0, 0, 0));
    fresh.addWaypoint(std::make_shared<Waypoint>(10, 0, 0, 1));
    fresh.addWaypoint(std::make_shared<Waypoint>(10, 10, 0, 2));
    // The walk does cross the triangle, and (7, 3) below does lie in it. Both answers are no
    // because the box was never computed.
    EXPECT_FALSE(fresh.isAABBCrossedBy({-5, 5, 0}, {20, 5, 0}));
    EXPECT_FALSE(fresh.isPointInside({7, 3, 0}, true));
}

TEST_F(ObstacleTest, OwnsPointsWithinAThousandthOfACorner) {
    // Off the corner (0, 100) by 0.0009 and 0.0005, about 0.00103 in a straight line. It still
    // counts, so the limit applies to each axis by itself, and height is ignored.
    EXPECT_TRUE(square->isOwningPoint({0.0009, 99.9995, 40}));
    // The limit is strict: exactly 0.001 away is already too far.
    EXPECT_FALSE(square->isOwningPoint({0.001, 100, 0}));
}

// A walk from a to b against an edge from c to d, with the label used for messages and the test
// name.
struct Crossing {
    const char* label;
    Point3D a, b, c, d;
    bool meets;
};

class SegmentIntersect : public testing::TestWithParam<Crossing> {};

TEST_P(SegmentIntersect, Answers) {
    const Crossing& test = GetParam();
    // An obstacle without corners will do, since the answer rests on the four points alone.
    EXPECT_EQ(Obstacle().segmentIntersect(test.a, test.b, test.c, test.d), test.meets) << test.label;
}

// The edge is held strictly to its length except near the ends of the walk. Where the lines meet
// at (5, 0), past d at (5, 1), there is no crossing; the same layout at x = 0.05 or 9.95 counts,
// being within 0.05 of a or b. Parallel, collinear and collapsed edges have no single meeting
// point and answer no.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentIntersect,
    testing::Values(Crossing{"crossing", {0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, true},
                    Crossing{"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, false},
                    Crossing{"collinear", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {20, 0, 0}, false},
                    Crossing{"lines meet past cd", {0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {5, 1, 0}, false},
                    Crossing{"lines meet past cd next to a", {0, 0, 0}, {10, 0, 0}, {0.05, 5, 0}, {0.05, 1, 0}, true},
                    Crossing{"lines meet past cd next to b", {0, 0, 0}, {10, 0, 0}, {9.95, -5, 0}, {9.95, -1, 0}, true},
                    Crossing{"vertical cd", {0, 0, 0}, {10, 2, 0}, {5, -5, 0}, {5, 5, 0}, true},
                    Crossing{"collapsed cd", {0, 0, 0}, {10, 10, 0}, {5, 5, 0}, {5, 5, 0}, false},
                    Crossing{"height ignored", {0, 0, 50}, {10, 10, -3}, {0, 10, 7}, {10, 0, 0}, true}),
    [](const testing::TestParamInfo<Crossing>& info) {
        std::string name = info.param.label;
        // GoogleTest accepts only letters, digits and underscores in these names.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(ObstacleTest, SegmentIntersectGivesTheMeetingPointOnTheGround) {
    // Starts with values that are not the answer, so that the write can be seen.
    Point3D meeting(7, 7, 7);
    ASSERT_TRUE(square->segmentIntersect({0, 0, 3}, {10, 10, 3}, {0, 10, 0}, {10, 0, 0}, meeting));
    expectPoint3D(meeting, 5, 5, 0);
    // Without a meeting the output is left alone and still holds the previous point.
    EXPECT_FALSE(square->segmentIntersect({0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, meeting));
    expectPoint3D(meeting, 5, 5, 0);
}

TEST_F(ObstacleTest, TheBoxTestSeparatesWalksThatMissTheBox) {
    EXPECT_TRUE(square->isAABBCrossedBy({-10, 50, 0}, {110, 50, 0}));
    // A walk wholly within the box counts as crossing it.
    EXPECT_TRUE(square->isAABBCrossedBy({20, 20, 0}, {30, 30, 0}));
    EXPECT_TRUE(square->isAABBCrossedBy({-10, 120, 0}, {120, -10, 0}));
    // Along this walk x + y is 215, while the box reaches 200 at most. The walk's own bounds touch
    // the box at (100, 100), so comparing ranges on x and y would say little here.
    EXPECT_FALSE(square->isAABBCrossedBy({100, 115, 0}, {115, 100, 0}));
    EXPECT_FALSE(square->isAABBCrossedBy({-10, -1, 0}, {110, -1, 0}));
}

TEST_F(ObstacleTest, PointsInsideByRayCount) {
    EXPECT_TRUE(square->isPointInside({50, 50, 0}, true));
    EXPECT_FALSE(square->isPointInside({150, 50, 0}, false));
    // In the notch: the box holds this point but the shape does not, so the edges have to be
    // counted.
    EXPECT_FALSE(ell->isPointInside({70, 70, 0}, true));
    EXPECT_TRUE(ell->isPointInside({70, 20, 0}, true));
    // The ray runs along the bottom edge, which is not counted; the two corners on it are.
    EXPECT_FALSE(square->isPointInside({-50, 0, 0}, false));
    EXPECT_TRUE(square->isInside({50, 50, 0}));
    EXPECT_FALSE(ell->isInside({70, 70, 0}));
}

TEST_F(ObstacleTest, AWalkTouchingItsOwnCornerIsNotCrossed) {
    const Waypoint& corner = *square->getPoint(0);
    EXPECT_FALSE(square->isCrossedBy(corner, Waypoint(-50, -20, 0, -1)));
    // Walking along an edge from corner to corner must stay free, or no route could follow the
    // side of an obstacle.
    EXPECT_FALSE(square->isCrossedBy(corner, *square->getPoint(1)));
    EXPECT_TRUE(square->isCrossedBy(Waypoint(-10, 50, 0, -1), Waypoint(110, 50, 0, -1)));
    // Ends inside and so meets one edge only, which is enough.
    EXPECT_TRUE(square->isCrossedBy(Waypoint(-10, 50, 0, -1), Waypoint(50, 50, 0, -1)));
    EXPECT_FALSE(square->isCrossedBy(Waypoint(-10, 50, 0, -1), Waypoint(-10, -50, 0, -1)));
}

TEST_F(ObstacleTest, AWalkEndingNextToTheLineOfAnEdgeCountsAsCrossingIt) {
    // The walk stays in the notch of the L but ends 0.05 beside the line of the edge x = 40, past its end.
    EXPECT_TRUE(ell->isCrossedBy(Waypoint(120, 70, 0, -1), Waypoint(40.05, 120, 0, -1)));
    // One unit beside the line of the edge is outside the tolerance.
    EXPECT_FALSE(ell->isCrossedBy(Waypoint(120, 70, 0, -1), Waypoint(41, 120, 0, -1)));
}

TEST_F(ObstacleTest, ProjectsOntoAnEdgeWithinItsEnds) {
    const Point3D a(0, 0, 0);
    const Point3D b(10, 0, 10);
    expectPoint3D(Obstacle::projectPointOnSegment({-5, 3, 0}, a, b), 0, 0, 0);
    // Past the end: (30, 3, 0) gives 300 / 200 = 1.5 along the edge, which is cut back to 1, its
    // end b.
    expectPoint3D(Obstacle::projectPointOnSegment({30, 3, 0}, a, b), 10, 0, 10);
    // The projection uses height as well: the products give 50 + 50 = 100 against a squared length
    // of 200, so half way along.
    expectPoint3D(Obstacle::projectPointOnSegment({5, 3, 5}, a, b), 5, 0, 5);
    // A collapsed edge is its point, not NaN.
    expectPoint3D(Obstacle::projectPointOnSegment({5, 3, 0}, a, a), 0, 0, 0);
}

TEST_F(ObstacleTest, TheNearestSegmentIsTheFirstOfTheNearest) {
    // Without corners there is no edge, and the optional stays empty.
    EXPECT_FALSE(Obstacle().getNearestSegment({0, 0, 0}));
    const auto nearest = square->getNearestSegment({3, 50, 0});
    ASSERT_TRUE(nearest);
    // The left edge is the closing one, from the last corner back to the first, so the search has
    // to wrap around.
    EXPECT_EQ(nearest->from, square->getPoint(3).get());
    EXPECT_EQ(nearest->to, square->getPoint(0).get());
    expectPoint3D(nearest->projection, 0, 50, 0);
    // Equally near the bottom and left edges: the bottom one comes first.
    const auto corner = square->getNearestSegment({2, 2, 0});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->from, square->getPoint(0).get());
}

TEST_F(ObstacleTest, TheNearestCrossingToTheEndIsMovedTenBeyond) {
    // The walk meets the edges at x = 0 and x = 100. The second is nearer the end, and 10 further
    // along gives x = 110.
    const WaypointPtr out = square->getNearestIntersection({-50, 50, 0}, {150, 50, 0});
    ASSERT_TRUE(out);
    expectPoint3D(*out, 110, 50, 0);
    EXPECT_EQ(out->id, -1);
    // Passing above the square meets no edge, so there is no waypoint to give.
    EXPECT_FALSE(square->getNearestIntersection({-50, 150, 0}, {150, 150, 0}));
    EXPECT_FALSE(Obstacle().getNearestIntersection({0, 0, 0}, {1, 1, 0}));
}

TEST_F(ObstacleTest, ObstaclesShareNothingThatAnotherOnesCleanUpCouldEmpty) {
    // Working points kept in common storage would be gone after this, so the square is put to use
    // right afterwards and must still answer. The L itself ends up with no corners.
    ell->deleteWaypoints();
    EXPECT_EQ(ell->getPointsCount(), 0);
    const WaypointPtr out = square->getNearestIntersection({50, 50, 0}, {50, 150, 0});
    ASSERT_TRUE(out);
    expectPoint3D(*out, 50, 110, 0);
    EXPECT_TRUE(square->isCrossedBy(Waypoint(-10, 50, 0, -1), Waypoint(110, 50, 0, -1)));
    // Cleaning up an obstacle that has no corners must also leave the others usable.
    Obstacle().deleteWaypoints();
    EXPECT_TRUE(square->isPointInside({50, 50, 0}, true));
}

TEST_F(ObstacleTest, CornersAreTheVeryWaypointsGiven) {
    // Keeps the waypoint alive past its removal, so that it can be asked about again.
    const WaypointPtr second = square->getPoint(1);
    EXPECT_TRUE(square->hasPoint(*second));
    // Equal place and equal id do not make it the corner.
    EXPECT_FALSE(square->hasPoint(Waypoint(100, 0, 0, 1)));
    // Index 4 is one past the last corner and gives null.
    EXPECT_EQ(square->getPoint(4), nullptr);
    square->removeWaypoint(*second);
    EXPECT_EQ(square->getPointsCount(), 3);
    EXPECT_FALSE(square->hasPoint(*second));
}

TEST_F(ObstacleTest, WritesItsCornersByIdAndNullForNoName) {
    pugi::xml_document document;
    square->saveXml(document);
    // Appends to the same document after the square, so the first child is the named obstacle and
    // the last the unnamed one.
    ell->saveXml(document);
    EXPECT_EQ(
        xmlText(document.first_child()),
        R"(<item genre="Obstacle" name="square"><node>0</node><node>1</node><node>2</node><node>3</node></item>)");
    // A missing name is written as the text null, not as an absent attribute.
    EXPECT_EQ(document.last_child().attribute("name").value(), std::string("null"));
}

TEST(ObstacleVectors, AddAndSubtractIn3D) {
    Point3D out;
    Obstacle::addAndSetTo(out, {1, 2, 3}, {10, 20, 30});
    expectPoint3D(out, 11, 22, 33);
    // Takes the third argument from the second, so 1 - 10 = -9.
    Obstacle::substractAndSetTo(out, {1, 2, 3}, {10, 20, 30});
    expectPoint3D(out, -9, -18, -27);
}

} // namespace
} // namespace quorvent::standard::graph::freeRoaming
