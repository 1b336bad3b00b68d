/*
 * Keeps a list of polygon obstacles, tests walks against them, finds ways out of them, and writes
 * them to XML with the links between their corners. The list is the shared state, and searches for
 * a single obstacle go through it in order of adding. crossObstacle and the two ways out pass over
 * disabled obstacles, whereas a disabled obstacle still holds back the links being written. The
 * geometry is left to Obstacle, whose bounding box must be computed before these tests can find
 * anything.
 */
#include "quorvent/standard/graph/freeRoaming/ObstacleManager.h"

#include "quorvent/standard/graph/core/GraphXml.h"
#include "quorvent/standard/graph/core/Waypoint.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quorvent::standard::graph::freeRoaming {

using core::GraphXml;

// The entry must not be null, since the other methods dereference it unchecked. Its place matters:
// getByName and firstHolding return the earliest match.
void ObstacleManager::addObstacle(std::unique_ptr<Obstacle> obstacle) {
    obstacles.push_back(std::move(obstacle));
}

void ObstacleManager::clear() {
    for (const std::unique_ptr<Obstacle>& obstacle : obstacles) {
        obstacle->deleteWaypoints();
    }
    obstacles.clear();
}

bool ObstacleManager::crossObstacle(const Waypoint& a, const Waypoint& b) const {
    return std::any_of(obstacles.begin(), obstacles.end(), [&](const std::unique_ptr<Obstacle>& obstacle) {
        return obstacle->enable && obstacle->isCrossedBy(a, b);
    });
}

bool ObstacleManager::crossObstacles(const Point& from, const Point& to,
                                     const tools::math::Projection& sceneParameters) const {
    Waypoint a(0, 0, 0, -1);
    Waypoint b(0, 0, 0, -1);
    a.set3DCoordWithZ(sceneParameters, from, 0);
    b.set3DCoordWithZ(sceneParameters, to, 0);
    return crossObstacle(a, b);
}

// The pointer survives later calls of addObstacle, because growing the vector moves the owners and
// not the obstacles; clear() destroys what it points to.
Obstacle* ObstacleManager::getByName(std::optional<std::string_view> name) const {
    if (!name) {
        return nullptr;
    }
    // An obstacle without a name compares unequal to any given name, even an empty one.
    const auto found = std::find_if(obstacles.begin(), obstacles.end(),
                                    [&](const std::unique_ptr<Obstacle>& obstacle) { return obstacle->name == *name; });
    return found == obstacles.end() ? nullptr : found->get();
}

bool ObstacleManager::setEnableObstacleByName(std::optional<std::string_view> name, bool value) {
    if (!name) {
        return false;
    }
    bool matched = false;
    // The loop does not stop at a match, as several obstacles may share a name. An ObstacleGrid
    // built earlier does not take up the change.
    for (const std::unique_ptr<Obstacle>& obstacle : obstacles) {
        if (obstacle->name == *name) {
            obstacle->enable = value;
            matched = true;
        }
    }
    return matched;
}

bool ObstacleManager::isWpOnAnyObstacles(const Waypoint& wp) const {
    return std::any_of(obstacles.begin(), obstacles.end(),
                       [&](const std::unique_ptr<Obstacle>& obstacle) { return obstacle->hasPoint(wp); });
}

ObstacleManager::WaypointPtr ObstacleManager::getOutAtNearestIntersection(const WaypointPtr& wp, double offset) const {
    const Obstacle* holder = firstHolding(*wp);
    if (holder == nullptr) {
        return wp;
    }
    const std::optional<Obstacle::NearestSegment> nearest = holder->getNearestSegment(*wp);
    if (!nearest) {
        return wp;
    }
    const Point3D& onEdge = nearest->projection;
    Point3D normal;
    Obstacle::substractAndSetTo(normal, *nearest->to, onEdge);
    if (normal.x == 0 && normal.y == 0) {
        // The nearest point is the edge's far corner, which gives the edge no direction: leave the
        // obstacle the way that corner lies from the point.
        Obstacle::substractAndSetTo(normal, onEdge, *wp);
        normal.z = 0;
    } else {
        // A quarter turn of the edge's direction gives a perpendicular, whose side is not yet
        // known. With corners (0,0), (10,0), (10,10), (0,10), the point (4,1) and an offset of 2,
        // the projection is (4,0) and the direction (6,0) turns into (0,6), then shrinks to (0,2).
        normal.set(-normal.y, normal.x, 0);
    }
    normal.normalize().mult(offset);
    Point3D out;
    Obstacle::addAndSetTo(out, onEdge, normal);
    // Corners may run either way round, so the side is found by trying: (4,2) is still inside the
    // square above, and the subtraction gives (4,-2). The box is left out, so the polygon alone
    // decides.
    if (holder->isPointInside(out, false)) {
        Obstacle::substractAndSetTo(out, onEdge, normal);
    }
    return std::make_shared<Waypoint>(out.x, out.y, out.z, -1);
}

ObstacleManager::WaypointPtr ObstacleManager::getOutFromObstacles(const WaypointPtr& wp, const Point3D& ref) const {
    WaypointPtr best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const std::unique_ptr<Obstacle>& obstacle : obstacles) {
        if (!obstacle->enable || !obstacle->isPointInside(*wp, true)) {
            continue;
        }
        // Null when the way to ref crosses no edge, as when ref lies inside too; if no obstacle
        // yields a crossing, wp itself is returned.
        WaypointPtr crossing = obstacle->getNearestIntersection(*wp, ref);
        if (!crossing) {
            continue;
        }
        // Squared distances order the crossings as plain ones would. Where obstacles overlap, this
        // prefers the exit furthest along towards ref.
        const double distance = crossing->distanceToSquared(ref);
        if (distance < bestDistance) {
            best = std::move(crossing);
            bestDistance = distance;
        }
    }
    return best ? best : wp;
}

void ObstacleManager::saveObstacles(pugi::xml_node xml) const {
    for (const std::unique_ptr<Obstacle>& obstacle : obstacles) {
        obstacle->saveXml(xml);
    }
}

void ObstacleManager::saveIntraObstacleSegments(pugi::xml_node xml) const {
    for (const std::unique_ptr<Obstacle>& obstacle : obstacles) {
        const std::vector<WaypointPtr>& corners = obstacle->obsWaypoints;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Waypoint& from = *corners[i];
            // The remainder closes the polygon: with four corners, i = 3 leads back to corner 0.
            // Without corners the loop body does not run, so there is no division by zero.
            const Waypoint& to = *corners[(i + 1) % corners.size()];
            // A one-corner obstacle has no edge to walk along.
            if (&from != &to && !crossedByAny(from, to, obstacle.get())) {
                GraphXml::appendSegment(xml, from.id, to.id, true);
            }
        }
    }
}

void ObstacleManager::saveInterObstacleSegments(pugi::xml_node xml) const {
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        // Starting at i + 1 takes each pair of obstacles once: three obstacles give 0-1, 0-2 and
        // 1-2.
        for (std::size_t j = i + 1; j < obstacles.size(); ++j) {
            for (const WaypointPtr& p : obstacles[i]->obsWaypoints) {
                for (const WaypointPtr& q : obstacles[j]->obsWaypoints) {
                    // Obstacles may share a corner, which needs no link to itself. Nothing is
                    // excepted here, because a link can also cut through one of the two obstacles
                    // it joins.
                    if (p != q && !crossedByAny(*p, *q, nullptr)) {
                        GraphXml::appendSegment(xml, p->id, q->id, true);
                    }
                }
            }
        }
    }
}

// Ignores `enable`, so the links written do not depend on which obstacles are switched on at the
// time.
bool ObstacleManager::crossedByAny(const Waypoint& a, const Waypoint& b, const Obstacle* except) const {
    return std::any_of(obstacles.begin(), obstacles.end(), [&](const std::unique_ptr<Obstacle>& obstacle) {
        return obstacle.get() != except && obstacle->isCrossedBy(a, b);
    });
}

const Obstacle* ObstacleManager::firstHolding(const Waypoint& wp) const {
    const auto found = std::find_if(obstacles.begin(), obstacles.end(), [&](const std::unique_ptr<Obstacle>& obstacle) {
        return obstacle->enable && obstacle->isPointInside(wp, true);
    });
    return found == obstacles.end() ? nullptr : found->get();
}

} // namespace quorvent::standard::graph::freeRoaming
