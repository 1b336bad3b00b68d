/*
 * Checks the A* search on small hand-made graphs and against a plain Dijkstra search on random
 * ones. A route comes back as copied points from start to end, or empty if the end cannot be
 * reached. The search leaves parents and costs on the waypoints themselves, so repeated searches
 * over the same points also test that old marks are harmless. The start must have its parent and
 * costs set before each search.
 */
#include "quorvent/standard/graph/core/method/AStarMethod.h"

#include "quorvent/standard/graph/core/Graph.h"
#include "quorvent/standard/graph/core/Waypoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <queue>
#include <random>
#include <vector>

namespace quorvent::standard::graph::core::method {
namespace {

using tools::math::Point3D;

// Waypoints that a test links by hand.
class AStarMethodTest : public testing::Test {
protected:
    // The id equals the index in points, which dijkstra relies on. Each waypoint is allocated
    // separately, so references returned earlier stay valid when the vector grows.
    Waypoint& at(double x, double y, double z = 0) {
        points.push_back(std::make_unique<Waypoint>(x, y, z, static_cast<std::int32_t>(points.size())));
        return *points.back();
    }

    static std::vector<Point3D> search(Waypoint& start, Waypoint& end) {
        // The search takes these three fields of the start as given. A new waypoint has NaN costs,
        // and sums with NaN would stay NaN.
        start.parent = nullptr;
        start.tripCost = 0;
        start.heuristicCost = start.distanceTo(end);
        return AStarMethod().getShortestPath(start, end);
    }

    static void expectRoute(const std::vector<Point3D>& route, const std::vector<const Waypoint*>& expected) {
        // With unequal sizes the loop could index past the end of expected, so the helper returns
        // here.
        ASSERT_EQ(route.size(), expected.size());
        for (std::size_t i = 0; i < route.size(); ++i) {
            EXPECT_EQ(route[i].x, expected[i]->x) << i;
            EXPECT_EQ(route[i].y, expected[i]->y) << i;
            EXPECT_EQ(route[i].z, expected[i]->z) << i;
        }
    }

    std::vector<std::unique_ptr<Waypoint>> points;
};

TEST_F(AStarMethodTest, AStartThatIsTheEndGivesOneCopyOfIt) {
    Waypoint& start = at(1, 2, 3);
    expectRoute(search(start, start), {&start});
}

TEST_F(AStarMethodTest, AnEndOutOfReachGivesNoRoute) {
    Waypoint& start = at(0, 0);
    Waypoint& end = at(5, 0);
    EXPECT_TRUE(search(start, end).empty());
    // Now the start has a neighbour, so the search has to run out of open waypoints before it
    // gives up.
    Graph::addEdge(start, at(1, 0));
    EXPECT_TRUE(search(start, end).empty());
}

// By way of over each leg is sqrt(25 + 25 + 400), about 21.2, in all 42.4. Around takes two legs
// of sqrt(25 + 64), in all about 18.9. Without height, over would win with about 14.1.
TEST_F(AStarMethodTest, TakesTheShorterOfTwoRoutesCountingHeight) {
    Waypoint& start = at(0, 0);
    Waypoint& over = at(5, 5, 20); // short on the ground, long in 3D
    Waypoint& around = at(5, -8);
    Waypoint& end = at(10, 0);
    Graph::addEdge(start, over);
    Graph::addEdge(over, end);
    Graph::addEdge(start, around);
    Graph::addEdge(around, end);
    expectRoute(search(start, end), {&start, &around, &end});
}

// Far has the lower estimate, 10 + 20.02 against 1.41 + 29 for step, so it is expanded first and
// opens target at about 15.1. Step then reaches target at 1.41 + 4 = 5.41, and target must change
// both its cost and its parent.
TEST_F(AStarMethodTest, AWaypointStillOpenTakesTheCheaperParent) {
    Waypoint& start = at(0, 0);
    Waypoint& far = at(0, 10);
    Waypoint& step = at(1, 1);
    Waypoint& target = at(1, 5);
    Waypoint& end = at(1, 30);
    // target is first opened from far's side at a high cost, then reached more cheaply through step.
    Graph::addEdge(start, far);
    Graph::addEdge(far, target);
    Graph::addEdge(start, step);
    Graph::addEdge(step, target);
    Graph::addEdge(target, end);
    expectRoute(search(start, end), {&start, &step, &target, &end});
    EXPECT_EQ(target.parent, &step);
}

TEST_F(AStarMethodTest, GivesCopiesThatLeaveTheWaypointsAlone) {
    Waypoint& start = at(0, 0);
    Waypoint& end = at(3, 4);
    Graph::addEdge(start, end);
    std::vector<Point3D> route = search(start, end);
    ASSERT_EQ(route.size(), 2U);
    route[1].x = 99;
    EXPECT_EQ(end.x, 3);
}

TEST_F(AStarMethodTest, MarksLeftByEarlierSearchesDoNoHarm) {
    Waypoint& a = at(0, 0);
    Waypoint& b = at(10, 0);
    Waypoint& c = at(20, 0);
    Graph::addEdge(a, b);
    Graph::addEdge(b, c);
    expectRoute(search(a, c), {&a, &b, &c});
    expectRoute(search(c, a), {&c, &b, &a});
    // A start whose parent an earlier search set is not walked past.
    c.parent = &b;
    c.tripCost = 0;
    c.heuristicCost = c.distanceTo(a);
    expectRoute(AStarMethod().getShortestPath(c, a), {&c, &b, &a});
}

// Distances to the broken waypoint are NaN, and ordered comparisons with NaN are false. Such a
// cost must not upset the choice of the next waypoint, so the route through via is still found.
TEST_F(AStarMethodTest, AWaypointWithNaNCoordinatesDoesNotStopTheSearch) {
    Waypoint& start = at(0, 0);
    Waypoint& broken = at(std::numeric_limits<double>::quiet_NaN(), 0);
    Waypoint& via = at(5, 5);
    Waypoint& end = at(10, 0);
    Graph::addEdge(start, broken);
    Graph::addEdge(broken, end);
    Graph::addEdge(start, via);
    Graph::addEdge(via, end);
    expectRoute(search(start, end), {&start, &via, &end});
}

double routeLength(const std::vector<Point3D>& route) {
    double length = 0;
    for (std::size_t i = 1; i < route.size(); ++i) {
        length += route[i - 1].distanceTo(route[i]);
    }
    return length;
}

// The plain shortest distance, for comparison.
double dijkstra(const std::vector<std::unique_ptr<Waypoint>>& points, const Waypoint& start, const Waypoint& end) {
    std::vector<double> distance(points.size(), std::numeric_limits<double>::infinity());
    using Entry = std::pair<double, const Waypoint*>;
    // The default queue gives the largest entry first; std::greater turns it round so that the
    // cheapest is taken.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    distance[static_cast<std::size_t>(start.id)] = 0;
    open.emplace(0, &start);
    while (!open.empty()) {
        const auto [cost, wp] = open.top();
        open.pop();
        // A waypoint is queued again whenever its distance drops, and older entries stay in the
        // queue. An entry dearer than the recorded distance is out of date and is skipped.
        if (cost > distance[static_cast<std::size_t>(wp->id)]) {
            continue;
        }
        for (const Waypoint* next : wp->getNeighbours()) {
            const double through = cost + wp->distanceTo(*next);
            if (through < distance[static_cast<std::size_t>(next->id)]) {
                distance[static_cast<std::size_t>(next->id)] = through;
                open.emplace(through, next);
            }
        }
    }
    // The value is still infinity if the end was never reached, which the caller uses to expect an
    // empty route.
    return distance[static_cast<std::size_t>(end.id)];
}

TEST_F(AStarMethodTest, FindsTheShortestRouteOnRandomGraphs) {
    // The fixed seed gives the same numbers on each run, so a failing query can be repeated with
    // the same library.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 100);
    // The upper bound is inclusive and must stay one below the number of points made in the loop
    // that follows.
    std::uniform_int_distribution<std::size_t> pick(0, 59);
    for (int i = 0; i < 60; ++i) {
        at(coordinate(random), coordinate(random), coordinate(random) / 10);
    }
    for (int i = 0; i < 150; ++i) {
        // The same pair, or one point twice, may be picked. Linking copes with both, and some
        // points may stay unconnected.
        Graph::addEdge(*points[pick(random)], *points[pick(random)]);
    }
    for (int query = 0; query < 40; ++query) {
        Waypoint& start = *points[pick(random)];
        Waypoint& end = *points[pick(random)];
        const double best = dijkstra(points, start, end);
        const std::vector<Point3D> route = search(start, end);
        if (std::isinf(best)) {
            EXPECT_TRUE(route.empty()) << query;
            continue;
        }
        ASSERT_FALSE(route.empty()) << query;
        // Lengths are compared instead of waypoints, since two routes may be equally short. The
        // tolerance allows for sums rounded in a different order.
        EXPECT_NEAR(routeLength(route), best, 1e-9) << query;
        EXPECT_EQ(route.front().x, start.x);
        EXPECT_EQ(route.back().x, end.x);
    }
}

} // namespace
} // namespace quorvent::standard::graph::core::method
