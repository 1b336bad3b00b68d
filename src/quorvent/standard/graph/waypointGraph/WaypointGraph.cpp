/*
 * Loads and saves a graph of nodes and segments, and finds routes between two screen points that
 * need not lie on a node. Each point is first projected onto a nearby segment; the two projections
 * then become temporary waypoints spliced into the graph for an A* search. Afterwards they are
 * taken out and the segments they split are put back. The graph is therefore altered while a route
 * is computed, and nothing else may use it meanwhile.
 */
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"

#include "quorvent/standard/graph/core/GraphDrawing.h"
#include "quorvent/standard/graph/core/GraphXml.h"
#include "quorvent/standard/graph/core/method/AStarMethod.h"

#include <limits>
#include <unordered_set>
#include <utility>

namespace quorvent::standard::graph::waypointGraph {

using core::GraphType;
using core::GraphXml;
using core::Waypoint;

namespace {

// Start and goal closer than this (3D) need no walk.
constexpr double sameSpot = 0.1;

} // namespace

WaypointGraph::WaypointGraph(std::string name) : Graph(GraphType::waypointGraph, std::move(name)) {}

// Stops at the first item that fails, without undoing what earlier items added. Items that pass
// checkGenre but are neither nodes nor segments are skipped.
bool WaypointGraph::load(const pugi::xml_node& xml) {
    for (const pugi::xml_node& item : xml.children("item")) {
        if (!checkGenre(item)) {
            return false;
        }
        if (GraphXml::isGenre(item, "Node")) {
            if (!loadNode(item)) {
                return false;
            }
        } else if (GraphXml::isGenre(item, "Segment")) {
            loadSegment(item);
        }
    }
    return true;
}

void WaypointGraph::saveGraphHeader(pugi::xml_node xml) const {
    xml.append_attribute("freeRoaming") = "0";
}

void WaypointGraph::saveSpecificData(pugi::xml_node xml) {
    saveSegments(xml);
}

void WaypointGraph::saveSegments(pugi::xml_node xml) const {
    std::unordered_set<const Waypoint*> visited;
    for (const auto& [id, wp] : getWaypoints()) {
        for (const Waypoint* neighbour : wp->getNeighbours()) {
            // Two linked waypoints list each other, so the link is written only from the one met
            // first: for A and B, A writes A-B, and B then finds A already visited.
            if (!visited.contains(neighbour)) {
                GraphXml::appendSegment(xml, wp->id, neighbour->id, false);
            }
        }
        visited.insert(wp.get());
    }
}

std::vector<WaypointGraph::Point3D> WaypointGraph::getShortestPath(const Projection& sceneParameters, const Point& from,
                                                                   const Point& to) {
    const std::optional<ProjectionInfos> fromProjection = findClosestSegment(sceneParameters, from);
    if (!fromProjection) {
        return {};
    }
    const WaypointPtr start = waypointAt(*fromProjection);
    // Both projections are taken before anything is joined, so that the second search sees the
    // graph's own segments and not the halves left by the first split.
    const std::optional<ProjectionInfos> toProjection = findClosestSegment(sceneParameters, to);
    if (!toProjection) {
        return {};
    }
    const WaypointPtr goal = waypointAt(*toProjection);
    if (start->distanceTo(*goal) <= sameSpot) {
        return {};
    }
    // Two places on one segment are walked straight. This must be settled before joining, since
    // the first join would break the very edge the second one has to split.
    if (fromProjection->hasSameEdge(*toProjection)) {
        return {start->clone(), goal->clone()};
    }
    join(start, *fromProjection);
    join(goal, *toProjection);
    // The search begins from these values: nothing walked yet, and the straight distance as the
    // estimate of what remains.
    start->parent = nullptr;
    start->tripCost = 0;
    start->heuristicCost = start->distanceTo(*goal);
    std::vector<Point3D> route = core::method::AStarMethod().getShortestPath(*start, *goal);
    // The route holds points by value, so it outlives the temporary waypoints. join broke both
    // edges, and they have to be added again or later searches would miss these segments.
    remove(*start);
    remove(*goal);
    addEdge(toProjection->getEdge(0), toProjection->getEdge(1));
    addEdge(fromProjection->getEdge(0), fromProjection->getEdge(1));
    return route;
}

std::optional<ProjectionInfos> WaypointGraph::findClosestSegment(const Projection& sceneParameters,
                                                                 const Point& point) const {
    // Squared distances throughout: they order segments as the distances do, without the roots.
    const auto squaredDistance = [&point](double x, double y) {
        return (point.x - x) * (point.x - x) + (point.y - y) * (point.y - y);
    };
    std::optional<ProjectionInfos> closest;
    double closestDistance = std::numeric_limits<double>::infinity();
    Point a;
    Point b;
    for (const auto& [id, candidate] : getWaypoints()) {
        if (candidate->getNeighboursNb() == 0) {
            continue;
        }
        candidate->getOrthoCoord(sceneParameters, a);
        // The radius applies to the end the segment is seen from, not to the segment itself; one
        // end within it is enough. The negated test also drops coordinates that are not a number.
        if (!(squaredDistance(a.x, a.y) < searchRadius * searchRadius)) {
            continue;
        }
        for (Waypoint* neighbour : candidate->getNeighbours()) {
            neighbour->getOrthoCoord(sceneParameters, b);
            const double cx = b.x - a.x;
            const double cy = b.y - a.y;
            // NaN for a segment whose ends meet on the screen: never chosen.
            double position = (cx * (point.x - a.x) + cy * (point.y - a.y)) / (cx * cx + cy * cy);
            // With a at (0,0), b at (10,0) and the point at (3,4), the position is 30 / 100 = 0.3
            // and the squared distance 16. A point at (-2,0) gives -0.2, which is clamped to the
            // end a, with 4. A position that is not a number fails both tests, lands in the last
            // branch and loses the comparison below.
            double distance;
            if (position < 0) {
                position = 0;
                distance = squaredDistance(a.x, a.y);
            } else if (position > 1) {
                position = 1;
                distance = squaredDistance(b.x, b.y);
            } else {
                distance = squaredDistance(a.x + position * cx, a.y + position * cy);
            }
            if (distance < closestDistance) {
                closestDistance = distance;
                closest.emplace(*candidate, *neighbour, position);
            }
        }
    }
    return closest;
}

// The position was measured on the screen but is applied between the ends in 3D: 0.3 of the way
// from (0,0,0) to (10,0,20) is (3,0,6).
WaypointGraph::WaypointPtr WaypointGraph::waypointAt(const ProjectionInfos& projection) {
    const Point3D at = projection.getEdge(0).lerp(projection.getEdge(1), projection.getPos());
    return std::make_shared<Waypoint>(at.x, at.y, at.z, -1);
}

// Turns the segment A-B into A-wp-B, so that a route can start or end at wp. The caller must later
// remove wp and add A-B again.
void WaypointGraph::join(const WaypointPtr& wp, const ProjectionInfos& projection) {
    add(wp, -1);
    addEdge(*wp, projection.getEdge(0));
    addEdge(*wp, projection.getEdge(1));
    breakEdge(projection.getEdge(0), projection.getEdge(1));
}

std::shared_ptr<platform::display::Sprite> WaypointGraph::debugDrawGraph(const Projection& sceneParameters,
                                                                         const camera::Camera* camera,
                                                                         std::uint32_t colour) {
    core::GraphDrawing drawing(sceneParameters, camera);
    for (const auto& [id, wp] : getWaypoints()) {
        // No visited set is kept here, so a link listed by both of its ends is drawn twice, once
        // in each direction.
        for (const Waypoint* neighbour : wp->getNeighbours()) {
            drawing.line(*wp, *neighbour, colour);
        }
    }
    return drawing.sprite();
}

} // namespace quorvent::standard::graph::waypointGraph
