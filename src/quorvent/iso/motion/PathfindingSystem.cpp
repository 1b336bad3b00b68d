/*
 * Runs a walker's frame in a fixed order: fetch a route if the target changed, draw it when asked,
 * leave if paused, advance the path, copy the reached point to the entity, and close the walk once
 * the route is used up. The path holds the progress, and the entity's position, depth and
 * animation receive the results. The projection given to setParams gates the whole run and turns
 * the route's world points into scene-plane coordinates. setParams also creates the debug
 * container, so no route is drawn before it.
 */
#include "quorvent/iso/motion/PathfindingSystem.h"

#include "platform/display/Sprite.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/graph/core/Graph.h"
#include "quorvent/standard/graph/core/GraphDrawing.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace quorvent::iso::motion {

using components::Path;
using nodes::PathfindingNode;
using tools::math::Point;

PathfindingSystem::PathfindingSystem() : ListIteratingSystem(&PathfindingSystem::updatePath) {}

void PathfindingSystem::update(double time) {
    if (m_sceneParam != nullptr) {
        ListIteratingSystem::update(time);
    }
}

void PathfindingSystem::updatePath(PathfindingNode& node, double time) {
    // Held here: a listener of the path's signals may take the component off the entity.
    const std::shared_ptr<Path> path = node.entity->get<Path>();
    // A new target is served before the pause check, so a paused walker already gets its route and
    // its walk animation. A finished path that still has a target falls through, because an empty
    // or one-point route must still reach arrive below.
    if (path->targetChanged) {
        requestRoute(node, *path);
    } else if (path->isFinished() && !path->hasTarget()) {
        return;
    }
    if (m_showShortestPast) {
        showDebugPath(path->getPath(), *m_sceneParam, node);
    }
    if (path->paused) {
        return;
    }
    path->moveOnTime(time);
    // Has to come before arrive, which measures the remaining gap to the target from the position
    // written here.
    place(node, *path);
    if (path->isFinished()) {
        arrive(node, *path);
    }
}

void PathfindingSystem::requestRoute(PathfindingNode& node, Path& path) {
    const Point from(node.position->coords->x, node.position->coords->y);
    const Point to(path.getTargetX(), path.getTargetY());
    if (const auto graph = path.graph.lock()) {
        path.setPath(graph->getShortestPath(*m_sceneParam, from, to));
    } else {
        monitoring::Monitoring::log(
            monitoring::Criticality::warning,
            platform::ecma::formatText("{} has no graph to find a route to ({}, {}): it stays where it stands.",
                                       platform::ecma::inQuotes(node.entity->name()), to.x, to.y),
            "path");
        // An empty route clears targetChanged and counts as finished, so an unpaused walker
        // arrives in this same frame and its listeners still hear finished.
        path.setPath({});
    }
    const auto animation = node.animated == nullptr ? nullptr : node.animated->animation;
    // A walker given a new target in mid-walk is already playing this animation, so play is not
    // called again.
    if (animation != nullptr && animation->getAnimName() != path.moveAnimation) {
        animation->play(path.moveAnimation, true);
    }
}

void PathfindingSystem::place(PathfindingNode& node, const Path& path) {
    const auto at = path.getPosition();
    if (!at) {
        return;
    }
    const Point onScene = at->getOrthoCoord(*m_sceneParam);
    node.position->setCoords(onScene.x, onScene.y);
    const double depth = at->getTopCoord(*m_sceneParam).y;
    // isoDepth wins when the entity has both components; lineBreakDepth is then left as it was.
    if (node.isoDepth != nullptr) {
        node.isoDepth->depth = depth;
    } else if (node.lineBreakDepth != nullptr) {
        node.lineBreakDepth->setDepth(depth);
    }
    const double angle = path.getDegreeAngle();
    // The angle is NaN once the route is used up; the walker then keeps its last facing.
    if (!std::isnan(angle)) {
        node.position->set_angle(angle);
    }
}

void PathfindingSystem::arrive(PathfindingNode& node, Path& path) {
    if (node.animated != nullptr && node.animated->animation != nullptr) {
        node.animated->animation->play(path.stopAnimation, true);
    }
    // Both ends of this gap lie on the scene plane. It is more than rounding when the route
    // stopped short of the target; under 0.001 on both axes the walking direction is kept.
    const Point& at = *node.position->coords;
    const double dx = path.getTargetX() - at.x;
    const double dy = path.getTargetY() - at.y;
    // The scene plane's y runs opposite to the world's, so this faces the target the way walking does.
    if (std::abs(dx) >= 0.001 || std::abs(dy) >= 0.001) {
        // A target straight to the right gives 0 + 270 = 270, the facing Path reports for greater
        // x. One at greater scene y gives 90 + 270 = 360, so the values run from 90 to 450 and are
        // handed on unwrapped.
        node.position->set_angle(std::atan2(dy, dx) * 180 / std::numbers::pi + 270);
    }
    // Clearing comes before the signal, so a listener of finished can set the next target at once:
    // the lock is already lifted, and the new target is not wiped afterwards.
    path.clear();
    path.finished.dispatch();
}

// Stops by making the standing point the target, so the next update asks for a new route and the
// walk ends through arrive, with its stop animation and signal. A path with no route left to walk
// is not touched.
void PathfindingSystem::stopPath(PathfindingNode& node) {
    if (m_sceneParam != nullptr && !node.path->isFinished()) {
        node.path->setNewTarget(node.position->coords->x, node.position->coords->y, false);
    }
}

void PathfindingSystem::stopAllPaths() {
    if (auto* list = nodeList()) {
        for (PathfindingNode* node = list->head(); node != nullptr; node = node->next) {
            stopPath(*node);
        }
    }
}

void PathfindingSystem::showShorthestPast(bool show, standard::layer::components::DisplayLayer* layer) {
    // Stored before the checks below, so an existing container goes on receiving routes even while
    // it hangs in no layer.
    m_showShortestPast = show;
    if (layer == nullptr || layer->layer == nullptr || m_displayDebugPath == nullptr) {
        return;
    }
    if (show) {
        layer->layer->addChild(m_displayDebugPath);
    } else {
        layer->layer->removeChild(m_displayDebugPath.get());
    }
}

void PathfindingSystem::showDebugPath(const std::vector<Point3D>& route, const SceneParameters& params,
                                      PathfindingNode&) {
    if (m_displayDebugPath == nullptr) {
        return;
    }
    // Emptied before the test for an empty route, so a walk without a route also wipes the
    // previous drawing.
    while (m_displayDebugPath->numChildren() > 0) {
        m_displayDebugPath->removeChildAt(0);
    }
    if (route.empty()) {
        return;
    }
    standard::graph::core::GraphDrawing drawing(params, camera.get(), 10);
    // Three points give two lines; a single point gives none.
    for (std::size_t i = 1; i < route.size(); ++i) {
        drawing.line(route[i - 1], route[i], 0x0000FF);
    }
    m_displayDebugPath->addChild(drawing.sprite());
}

void PathfindingSystem::setParams(std::shared_ptr<const SceneParameters> params) {
    m_sceneParam = std::move(params);
    // Made once and kept when the projection changes, so a layer that already shows it stays
    // valid. Mouse input is switched off so that the drawing does not catch clicks meant for the
    // scene.
    if (m_displayDebugPath == nullptr) {
        m_displayDebugPath = std::make_shared<platform::display::Sprite>();
        m_displayDebugPath->setMouseChildren(false);
        m_displayDebugPath->setMouseEnabled(false);
    }
}

} // namespace quorvent::iso::motion
