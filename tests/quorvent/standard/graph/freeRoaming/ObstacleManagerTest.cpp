/*
 * Checks the collection of obstacles as a whole: whether a walk is blocked, lookup by name, moving
 * a point out of the obstacle that holds it, and writing segments between corners. The fixture
 * builds polygons with corner ids that run on from one obstacle to the next, so expected segments
 * can be given as pairs of ids. Results depend on the order in which obstacles were added, since
 * name lookup and stepping out take the first match.
 */
#include "quorvent/standard/graph/freeRoaming/ObstacleManager.h"

#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/graph/core/Waypoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace quorvent::standard::graph::freeRoaming {
namespace {

using core::Waypoint;
using tools::math::Point3D;
using WaypointPtr = ObstacleManager::WaypointPtr;

void expectPoint3D(const Point3D& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

class ObstacleManagerTest : public testing::Test {
protected:
    // The box is computed after the last corner and before the obstacle is handed over, since
    // without it an obstacle blocks nothing. The obstacles are held by pointer, so the returned
    // reference stays good when later ones are added.
    Obstacle& add(const std::vector<std::pair<double, double>>& corners,
                  std::optional<std::string> name = std::nullopt) {
        auto obstacle = std::make_unique<Obstacle>(std::move(name));
        for (const auto& [x, y] : corners) {
            obstacle->addWaypoint(std::make_shared<Waypoint>(x, y, 0, nextId++));
        }
        obstacle->computeBoundingBox();
        manager.addObstacle(std::move(obstacle));
        return *manager.obstacles.back();
    }

    // Corner order is bottom left, bottom right, top right, top left. The first square gets ids 0
    // to 3 and the second 4 to 7.
    Obstacle& square(double left, double bottom, double size, std::optional<std::string> name = std::nullopt) {
        return add({{left, bottom}, {left + size, bottom}, {left + size, bottom + size}, {left, bottom + size}},
                   std::move(name));
    }

    // Shared, because stepping out may hand back the very waypoint it was given.
    static WaypointPtr at(double x, double y) { return std::make_shared<Waypoint>(x, y, 0, -1); }

    // The Segment items written, as (node1, node2) pairs.
    static std::vector<std::pair<int, int>> segments(const pugi::xml_node& xml) {
        std::vector<std::pair<int, int>> found;
        for (const pugi::xml_node& item : xml.children("item")) {
            // pugixml reads a missing child as empty text and as the number 0, so this check also
            // notices an item that lacks the flag.
            EXPECT_EQ(item.child("enabled").text().get(), std::string("true"));
            found.emplace_back(item.child("node1").text().as_int(), item.child("node2").text().as_int());
        }
        return found;
    }

    // Runs on across obstacles and is not reset between them, which keeps corner ids unique within
    // a test.
    std::int32_t nextId = 0;
    ObstacleManager manager;
};

TEST_F(ObstacleManagerTest, OnlyEnabledObstaclesBlock) {
    Obstacle& wall = square(0, 0, 100, "wall");
    const Waypoint a(-10, 50, 0, -1);
    const Waypoint b(110, 50, 0, -1);
    EXPECT_TRUE(manager.crossObstacle(a, b));
    // Flipping the flag is enough: the same walk is free at once, with no box or list to rebuild.
    wall.enable = false;
    EXPECT_FALSE(manager.crossObstacle(a, b));
}

TEST_F(ObstacleManagerTest, CrossObstaclesTakesScreenPointsAtHeightZero) {
    square(0, 0, 100);
    iso::scene::SceneParameters scene;
    scene.setOrthoAngle(90);
    // Screen y = -50 is ground y = 50, through the middle of the square; screen y = 50 is ground y
    // = -50, below it.
    EXPECT_TRUE(manager.crossObstacles({-10, -50}, {110, -50}, scene));
    EXPECT_FALSE(manager.crossObstacles({-10, 50}, {110, 50}, scene));
}

TEST_F(ObstacleManagerTest, NamesFindAndSwitchEveryObstacleThatBearsThem) {
    Obstacle& first = square(0, 0, 10, "door");
    square(20, 0, 10);
    Obstacle& second = square(40, 0, 10, "door");
    // With two obstacles of the same name the lookup gives the one added first, while switching
    // reaches both.
    EXPECT_EQ(manager.getByName("door"), &first);
    EXPECT_EQ(manager.getByName("window"), nullptr);
    // The middle square has no name, yet a missing name must not match it; the same holds for
    // switching below.
    EXPECT_EQ(manager.getByName(std::nullopt), nullptr);
    EXPECT_TRUE(manager.setEnableObstacleByName("door", false));
    EXPECT_FALSE(first.enable);
    EXPECT_FALSE(second.enable);
    EXPECT_TRUE(manager.obstacles[1]->enable);
    EXPECT_FALSE(manager.setEnableObstacleByName("window", false));
    EXPECT_FALSE(manager.setEnableObstacleByName(std::nullopt, false));
    EXPECT_TRUE(manager.obstacles[1]->enable);
}

TEST_F(ObstacleManagerTest, KnowsTheCornersOfEveryObstacle) {
    Obstacle& off = square(0, 0, 10);
    off.enable = false;
    // A disabled obstacle still owns its corners.
    EXPECT_TRUE(manager.isWpOnAnyObstacles(*off.getPoint(2)));
    // Same place and same id as corner 2, but a different object: corners are recognised by
    // identity.
    EXPECT_FALSE(manager.isWpOnAnyObstacles(Waypoint(10, 10, 0, 2)));
}

struct Winding {
    const char* label;
    std::vector<std::pair<double, double>> corners;
};

// Joins the obstacle helpers of the fixture with a parameter, which the plain parameterised base
// would not provide.
class StepOutBesideTheEdge : public ObstacleManagerTest, public testing::WithParamInterface<Winding> {};

TEST_P(StepOutBesideTheEdge, WhicheverWayTheEdgeRuns) {
    add(GetParam().corners);
    // (3, 50) is nearest to the left edge x = 0, and 5 beyond it is x = -5. The outward side must
    // come from the point and the edge, not from the direction in which the edge runs.
    const WaypointPtr out = manager.getOutAtNearestIntersection(at(3, 50), 5);
    expectPoint3D(*out, -5, 50, 0);
    EXPECT_EQ(out->id, -1);
}

// The left edge runs from (0, 100) down to the origin in the first case and up from the origin in
// the second.
INSTANTIATE_TEST_SUITE_P(Cases, StepOutBesideTheEdge,
                         testing::Values(Winding{"counterClockwise", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
                                         Winding{"clockwise", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}}),
                         [](const testing::TestParamInfo<Winding>& info) { return std::string(info.param.label); });

TEST_F(ObstacleManagerTest, APointOutsideEveryEnabledObstacleStaysItself) {
    square(0, 0, 100).enable = false;
    square(200, 0, 100);
    const WaypointPtr wp = at(50, 50);
    // Compares pointers: no new waypoint is made when there is nothing to leave. The disabled
    // square around the point does not count.
    EXPECT_EQ(manager.getOutAtNearestIntersection(wp, 5), wp);
    EXPECT_EQ(manager.getOutFromObstacles(wp, {50, 200, 0}), wp);
}

TEST_F(ObstacleManagerTest, NearAReflexCornerThePointStepsOutPastThatCorner) {
    // The nearest edge point is the far corner of the edge found first, so that edge gives no direction.
    add({{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}});
    // Both edges of the notch have (40, 40) as their nearest point, so the way out follows the
    // line from (38, 38) through that corner.
    const WaypointPtr out = manager.getOutAtNearestIntersection(at(38, 38), 5);
    // A step of 5 along the diagonal is about 3.54 on each axis.
    const double step = 5 / std::sqrt(2.0);
    expectPoint3D(*out, 40 + step, 40 + step, 0);
    EXPECT_FALSE(manager.obstacles[0]->isPointInside(*out, true));
}

TEST_F(ObstacleManagerTest, OnlyTheFirstObstacleHoldingThePointIsLeft) {
    square(0, 0, 100);
    add({{-20, 0}, {-1, 0}, {-1, 100}, {-20, 100}});
    // The point leaves the square and lands in the strip from x = -20 to -1. Callers must
    // therefore test the result against the other obstacles themselves.
    const WaypointPtr out = manager.getOutAtNearestIntersection(at(3, 50), 5);
    expectPoint3D(*out, -5, 50, 0);
    EXPECT_TRUE(manager.obstacles[1]->isPointInside(*out, true));
}

TEST_F(ObstacleManagerTest, StepsOutTowardsAReferencePastTheBoundary) {
    square(0, 0, 100);
    // The line to the reference leaves the square at y = 100, and the point goes 10 further.
    const WaypointPtr out = manager.getOutFromObstacles(at(50, 50), {50, 200, 0});
    expectPoint3D(*out, 50, 110, 0);
}

TEST_F(ObstacleManagerTest, OfSeveralWaysOutTheOneNearestTheReferenceWins) {
    square(0, 0, 100);
    square(40, 40, 20);
    // Leaving the inner square gives (50, 70), 130 from the reference; leaving the outer one gives
    // (50, 110), 90 away. The nearer one also happens to be outside both.
    const WaypointPtr out = manager.getOutFromObstacles(at(50, 50), {50, 200, 0});
    expectPoint3D(*out, 50, 110, 0);
}

TEST_F(ObstacleManagerTest, WritesTheEdgesNoOtherObstacleCrosses) {
    square(0, 0, 100);
    pugi::xml_document alone;
    manager.saveIntraObstacleSegments(alone);
    // The pair (3, 0) is the edge that closes the ring.
    EXPECT_EQ(segments(alone), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));

    add({{90, -10}, {110, -10}, {110, 10}, {90, 10}}); // over the corner (100, 0)
    // A new document, so the counts below do not include the edges from the first save.
    pugi::xml_document crossed;
    manager.saveIntraObstacleSegments(crossed);
    const std::vector<std::pair<int, int>> written = segments(crossed);
    // Edges 0 to 1 and 1 to 2 meet at the covered corner and are both dropped, while the top edge
    // lies clear of the added square.
    EXPECT_EQ(std::count(written.begin(), written.end(), std::pair{0, 1}), 0);
    EXPECT_EQ(std::count(written.begin(), written.end(), std::pair{1, 2}), 0);
    EXPECT_EQ(std::count(written.begin(), written.end(), std::pair{2, 3}), 1);
}

TEST_F(ObstacleManagerTest, WritesEachLinkBetweenCornersOfTwoObstaclesOnce) {
    square(0, 0, 10);
    square(20, 0, 10);
    square(40, 0, 10);
    pugi::xml_document document;
    manager.saveInterObstacleSegments(document);
    const std::vector<std::pair<int, int>> written = segments(document);
    std::set<std::pair<int, int>> unordered;
    for (const auto& [a, b] : written) {
        // Ids grow in the order the obstacles were added, so the smaller id belongs to the earlier
        // obstacle.
        EXPECT_LT(a, b) << "written from the obstacle that comes first";
        // Sorting the pair makes (1, 4) and (4, 1) the same entry, so a link written from both
        // sides would leave the set smaller than the list.
        unordered.emplace(std::min(a, b), std::max(a, b));
    }
    EXPECT_EQ(unordered.size(), written.size());
    // The facing corners see each other; the far ones of the first and last do not see past the middle.
    EXPECT_TRUE(unordered.contains({1, 4}));
    EXPECT_TRUE(unordered.contains({2, 7}));
    EXPECT_FALSE(unordered.contains({0, 9}));
}

TEST_F(ObstacleManagerTest, ClearDropsEveryObstacle) {
    square(0, 0, 10);
    square(20, 0, 10);
    manager.clear();
    EXPECT_TRUE(manager.obstacles.empty());
    // This walk would have passed through both squares.
    EXPECT_FALSE(manager.crossObstacle(Waypoint(-5, 5, 0, -1), Waypoint(50, 5, 0, -1)));
}

} // namespace
} // namespace quorvent::standard::graph::freeRoaming
