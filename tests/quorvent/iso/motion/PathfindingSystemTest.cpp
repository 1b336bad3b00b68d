/*
 * Moves an entity along the route its graph returns and checks position, angle, depth, animation
 * and the finished signal after each engine update. setNewTarget only notes the target; the next
 * update asks the graph once and walks at once, 150 units a second, so 75 in the 0.5 seconds used
 * here. Routes are in world coordinates, while targets and positions are on the drawn scene, and
 * the SceneParameters convert between them. Without those parameters nothing moves and the target
 * waits.
 */
#include "quorvent/iso/motion/PathfindingSystem.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/graph/core/Graph.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "support/FrameModels.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvent::iso::motion {
namespace {

using animation::components::Animated;
using components::Path;
using core::entity::Entity;
using depth::components::IsoDepth;
using depth::components::LineBreakDepth;
using standard::components::Position2d;
using standard::graph::core::Graph;
using standard::graph::core::GraphType;
using tools::math::Point;
using tools::math::Point3D;
using Route = std::vector<Point3D>;

// Answers every query with one route, and keeps the queries.
class FixedRouteGraph : public Graph {
public:
    // An empty route stands for a target that can't be reached. The route may be replaced between
    // updates, and the queries tell how often, from where and to where a path was asked for.
    explicit FixedRouteGraph(Route route) : Graph(GraphType::waypointGraph, "fixed"), route(std::move(route)) {}

    Route getShortestPath(const tools::math::Projection&, const Point& from, const Point& to) override {
        queries.emplace_back(from, to);
        return route;
    }

    Route route;
    std::vector<std::pair<Point, Point>> queries;
};

// A scene seen from straight above: world (x, y, z) is drawn at (x, 500 - y) with depth 300 - y.
std::shared_ptr<scene::SceneParameters> topDownScene() {
    auto params = std::make_shared<scene::SceneParameters>();
    params->setOrthoAngle(90);
    // The height of the drawing comes from this origin and the depth from the one below: world
    // (100, 50, 0) is drawn at (100, 450) and has depth 300 - 50 = 250.
    params->setOrthoViewOrigin(std::make_shared<Point>(0, 500));
    params->setTopViewOrigin(std::make_shared<Point>(0, 300));
    return params;
}

class PathfindingFixture : public testing::Test {
protected:
    PathfindingFixture() {
        system.setParams(topDownScene());
        engine.addSystem(system, 40);
    }

    // A character standing on the scene point (x, y), with a depth and an animation, on a graph that
    // answers with that route.
    std::shared_ptr<Entity> walker(double x, double y, Route route) {
        auto entity = std::make_shared<Entity>("walker");
        // The fixture holds the graph alive, as the path does not: a test that resets this field
        // leaves the walker without a graph.
        graph = std::make_shared<FixedRouteGraph>(std::move(route));
        path = std::make_shared<Path>(150, graph);
        path->finished.add([this] { ++finished; });
        // The walks here end up facing 180 or 270, so an angle still at 45 means that the walker
        // has not been turned.
        position = std::make_shared<Position2d>(x, y, 45);
        auto animated = std::make_shared<Animated>();
        animated->init(model, model->buildAnimation(10));
        animation = animated->animation;
        entity->add(position).add(path).add(depth).add(animated);
        engine.addEntity(entity);
        return entity;
    }

    // The positions go through the projection and back, which involves rounding, so they are
    // compared with a small tolerance.
    void expectStandingAt(double x, double y, double angle) const {
        EXPECT_NEAR(position->coords->x, x, 1e-9);
        EXPECT_NEAR(position->coords->y, y, 1e-9);
        EXPECT_NEAR(position->get_angle(), angle, 1e-9);
    }

    // "Walk" plays under way and "Stand" at the end, unless the path names another stop animation,
    // as one test does with "Idle". One frame each is enough, since just the name is checked.
    std::shared_ptr<Animated::Model> model =
        testsupport::frames::frameModel({{"Stand", 1, 1}, {"Walk", 1, 1}, {"Idle", 1, 1}});
    core::Engine engine;
    PathfindingSystem system;
    // The scene's graph manager would own it; walkers only watch it.
    std::shared_ptr<FixedRouteGraph> graph;
    std::shared_ptr<Path> path;
    std::shared_ptr<Position2d> position;
    std::shared_ptr<IsoDepth> depth = std::make_shared<IsoDepth>(0);
    std::shared_ptr<animation::utils::Animation> animation;
    int finished = 0;
};

TEST_F(PathfindingFixture, WalksTheRouteAtItsSpeedAndStopsAtItsEnd) {
    walker(0, 500, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    path->stopAnimation = "Idle";
    ASSERT_TRUE(path->setNewTarget(100, 450, false));

    // 75 of the first 100 units are covered. Walking to the right gives angle 270, and world y is
    // still 0, so the depth stays 300.
    engine.update(0.5);
    ASSERT_EQ(graph->queries.size(), 1u);
    EXPECT_TRUE(graph->queries[0].first.equals(Point(0, 500)));
    EXPECT_TRUE(graph->queries[0].second.equals(Point(100, 450)));
    EXPECT_EQ(animation->getAnimName(), "Walk");
    expectStandingAt(75, 500, 270);
    EXPECT_DOUBLE_EQ(depth->depth, 300);

    // The 75 units carry over the corner: 25 finish the first segment and 50 the second, which
    // ends exactly on the last point. Heading away from the viewer gives angle 180.
    engine.update(0.5);
    expectStandingAt(100, 450, 180);
    EXPECT_DOUBLE_EQ(depth->depth, 250);
    EXPECT_EQ(finished, 0) << "still on the last segment's end";
    EXPECT_EQ(animation->getAnimName(), "Walk");

    // Since the last step was used up exactly, the arrival is noticed in this update: the signal
    // fires once, the stop animation starts, and target and route are cleared.
    engine.update(0.5);
    expectStandingAt(100, 450, 180);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(animation->getAnimName(), "Idle");
    EXPECT_FALSE(path->hasTarget());
    EXPECT_TRUE(path->getPath().empty());

    engine.update(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(graph->queries.size(), 1u) << "a route is asked once per target";
}

TEST_F(PathfindingFixture, OnArrivalTheWalkerTurnsTowardTheTarget) {
    // The route ends 3 units left of the target.
    walker(97, 450, {{97, 50, 0}, {97, 0, 0}});
    path->setNewTarget(100, 500, false);
    // The route is 50 units long and the step 75, so with distance left over the walk ends in this
    // same update. The walker came down the scene, but the target is 3 units to its right, hence
    // 270.
    engine.update(0.5);
    EXPECT_EQ(finished, 1);
    expectStandingAt(97, 500, 270);
}

TEST_F(PathfindingFixture, AnUnreachableTargetEndsTheWalkWhereTheWalkerStands) {
    walker(10, 400, {});
    path->setNewTarget(10, 300, true);
    engine.update(0.5);
    EXPECT_EQ(finished, 1);
    // Facing the target, above on the scene plane: farther away, 180.
    expectStandingAt(10, 400, 180);
    EXPECT_EQ(animation->getAnimName(), "Stand");
    EXPECT_FALSE(path->locked);
    engine.update(0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(PathfindingFixture, WithoutAGraphTheWalkEndsAtOnceAndIsLogged) {
    testsupport::RecordingLog log;
    walker(10, 400, {{0, 0, 0}, {100, 0, 0}});
    // This was the owner, so the graph is destroyed and its route can no longer be asked for.
    graph.reset(); // the scene's graphs went away
    path->setNewTarget(60, 400, false);
    engine.update(0.5);
    // The walk still ends properly, with signal, stop animation and a turn to the right towards
    // (60, 400). Something waiting for the signal is not left hanging.
    EXPECT_EQ(finished, 1);
    expectStandingAt(10, 400, 270);
    EXPECT_EQ(animation->getAnimName(), "Stand");
    EXPECT_FALSE(path->hasTarget());
    EXPECT_TRUE(
        log.contains("warning", "\"walker\" has no graph to find a route to (60, 400): it stays where it stands."));
    engine.update(0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(PathfindingFixture, APausedWalkerGetsItsRouteButWaits) {
    walker(0, 500, {{0, 0, 0}, {100, 0, 0}});
    path->paused = true;
    path->setNewTarget(100, 500, false);
    // A pause holds back the movement, not the planning: the route is fetched and "Walk" begins,
    // while position and angle stay as they were.
    engine.update(0.5);
    EXPECT_EQ(animation->getAnimName(), "Walk");
    EXPECT_EQ(path->getPath().size(), 2u);
    expectStandingAt(0, 500, 45);
    path->paused = false;
    engine.update(0.5);
    expectStandingAt(75, 500, 270);
}

TEST_F(PathfindingFixture, AWalkWithNowhereToGoEndsOnceItsWalkerIsUnpaused) {
    walker(0, 500, {});
    path->paused = true;
    path->setNewTarget(100, 500, false);
    // Two updates pass to show that the end itself is held back by the pause and not just late by
    // one update.
    engine.update(0.5);
    engine.update(0.5);
    EXPECT_EQ(finished, 0);
    path->paused = false;
    engine.update(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(animation->getAnimName(), "Stand");
}

TEST_F(PathfindingFixture, WithoutTheSceneProjectionNobodyMoves) {
    walker(0, 500, {{0, 0, 0}, {100, 0, 0}});
    system.setParams(nullptr);
    EXPECT_TRUE(path->setNewTarget(100, 500, false));
    // The target is kept without a query, so the walk starts by itself once the parameters are
    // back, with no second setNewTarget.
    engine.update(0.5);
    EXPECT_TRUE(graph->queries.empty());
    expectStandingAt(0, 500, 45);
    system.setParams(topDownScene());
    engine.update(0.5);
    expectStandingAt(75, 500, 270);
}

TEST_F(PathfindingFixture, ANewTargetReplacesTheRouteFromWhereTheWalkerStands) {
    walker(0, 500, {{0, 0, 0}, {100, 0, 0}});
    path->setNewTarget(100, 500, false);
    engine.update(0.5);
    // The new route must be in place before the next update, which is when the graph is asked
    // again.
    graph->route = {{75, 0, 0}, {75, 100, 0}};
    system.stopAllPaths();
    engine.update(0.5);
    ASSERT_EQ(graph->queries.size(), 2u);
    EXPECT_TRUE(graph->queries[1].first.equals(Point(75, 500)));
    EXPECT_TRUE(graph->queries[1].second.equals(Point(75, 500))) << "stopPath aims where the walker stands";
    // 75 of the new route's 100 units are walked, to world y 75, drawn at 500 - 75 = 425. The old
    // segment to (100, 0) is dropped, and the new walk still has 25 units to go.
    expectStandingAt(75, 425, 180);
    EXPECT_EQ(finished, 0) << "the abandoned walk does not finish";
}

TEST_F(PathfindingFixture, MovingSceneryTakesItsNewDepthOnItsLine) {
    auto entity = std::make_shared<Entity>("cart");
    graph = std::make_shared<FixedRouteGraph>(Route{{0, 0, 0}, {0, 100, 0}});
    path = std::make_shared<Path>(150, graph);
    auto line = std::make_shared<LineBreakDepth>();
    line->init({std::make_shared<Point>(0, 0), std::make_shared<Point>(10, 0)}, 0, 300, 1, 1);
    // This entity has a line for its depth and neither an IsoDepth nor an animation, so the system
    // must move it without them.
    entity->add(std::make_shared<Position2d>(0, 500, 0)).add(path).add(line);
    engine.addEntity(entity);
    path->setNewTarget(0, 400, false);
    engine.update(0.5);
    // World y is 75 after one step, so the depth is 300 - 75 = 225.
    EXPECT_DOUBLE_EQ(line->getDepth(), 225);
}

TEST_F(PathfindingFixture, TheRouteDrawingShowsInTheLayerGiven) {
    walker(0, 500, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    standard::layer::components::DisplayLayer layer("debug", 30);
    system.showShorthestPast(true, &layer);
    ASSERT_EQ(layer.layer->numChildren(), 1);
    EXPECT_EQ(layer.layer->getChildAt(0), system.debugPath());
    path->setNewTarget(100, 450, false);
    engine.update(0.5);
    // The whole route of three points is drawn as one child, added when the update fetches the
    // route.
    EXPECT_EQ(system.debugPath()->numChildren(), 1);
    system.showShorthestPast(false, &layer);
    EXPECT_EQ(layer.layer->numChildren(), 0);
}

} // namespace
} // namespace quorvent::iso::motion
