/*
 * Finds walking routes around polygonal obstacles by searching a graph of waypoints that see each
 * other. load reads the items and then links corners across obstacles. A route query makes a start
 * and a goal waypoint, links them to what they see, searches and breaks those links, leaving
 * m_savedAddEdge for debugDrawGraph to show. Queries change the shared waypoints as well as
 * m_startWp and m_endWp, so two of them must not run on one graph at the same time.
 */
#include "quorvent/standard/graph/freeRoaming/FreeRoamingGraph.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberToString.h"
#include "platform/utils/SourceScope.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/graph/core/GraphDrawing.h"
#include "quorvent/standard/graph/core/GraphXml.h"
#include "quorvent/standard/graph/core/method/AStarMethod.h"
#include "quorvent/standard/graph/freeRoaming/ObstacleGrid.h"

#include <string>
#include <utility>

namespace quorvent::standard::graph::freeRoaming {

using core::GraphType;
using core::GraphXml;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::numberToString;

FreeRoamingGraph::FreeRoamingGraph(double offset, std::string name, double maxWpSqDistance)
    : Graph(GraphType::freeRoaming, std::move(name)), m_offset(offset), m_maxWpSqDistance(maxWpSqDistance) {}

// Reads the items in one pass and stops with false at the first one that fails, keeping what was
// loaded before it. Obstacles look up their corners as they are read, so their nodes have to come
// earlier in the file.
bool FreeRoamingGraph::load(const pugi::xml_node& xml) {
    for (const pugi::xml_node& item : xml.children("item")) {
        if (!checkGenre(item)) {
            return false;
        }
        if (GraphXml::isGenre(item, "Node")) {
            if (!loadNode(item)) {
                return false;
            }
        } else if (GraphXml::isGenre(item, "Obstacle")) {
            if (!loadObstacle(item)) {
                return false;
            }
        } else if (GraphXml::isGenre(item, "Segment")) {
            loadSegment(item);
        }
    }
    // Sight is tested against the obstacles known so far, so this waits for the last item; linking
    // earlier could join corners straight through an obstacle read later.
    linkObstacleWp();
    return true;
}

// False comes back just for an obstacle without corner elements; an unknown first corner skips the
// obstacle and lets loading go on. With nodes 4 and 6 but no 99, the corners 4, 99, 6 give the
// polygon 4, 6, while 99, 4, 6 give no obstacle.
bool FreeRoamingGraph::loadObstacle(const pugi::xml_node& item) {
    const pugi::xml_attribute nameAttribute = item.attribute("name");
    auto obstacle = std::make_unique<Obstacle>(
        nameAttribute.empty() ? std::nullopt : std::optional<std::string>(nameAttribute.value()));
    const std::string label = nameAttribute.empty() ? "Graph obstacle without name"
                                                    : formatText("Graph obstacle \"{}\"", nameAttribute.value());
    bool first = true;
    for (const pugi::xml_node& child : item.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::int32_t id = GraphXml::readId(child.text().get(), "obstacle corner", child);
        WaypointPtr corner = get(id);
        if (!corner) {
            if (first) {
                Monitoring::log(Criticality::warning,
                                formatText("{} skipped: its first corner \"{}\" is no node{}", label, id,
                                           platform::utils::SourceScope::where(child)),
                                GraphXml::logFlag);
                return true;
            }
            Monitoring::log(Criticality::warning,
                            formatText("{}: corner \"{}\" is no node, left out{}", label, id,
                                       platform::utils::SourceScope::where(child)),
                            GraphXml::logFlag);
            continue;
        }
        first = false;
        obstacle->addWaypoint(std::move(corner));
    }
    if (first) {
        Monitoring::log(Criticality::error,
                        formatText("{} has no corner{}", label, platform::utils::SourceScope::where(item)),
                        GraphXml::logFlag);
        return false;
    }
    obstacle->computeBoundingBox();
    obsManager.addObstacle(std::move(obstacle));
    return true;
}

void FreeRoamingGraph::saveGraphHeader(pugi::xml_node xml) const {
    xml.append_attribute("freeRoaming") = "1";
    xml.append_attribute("width") = numberToString(m_offset).c_str();
}

void FreeRoamingGraph::saveSpecificData(pugi::xml_node xml) {
    const ObstacleManager written = regenerateObstacles();
    written.saveObstacles(xml);
    written.saveIntraObstacleSegments(xml);
    written.saveInterObstacleSegments(xml);
}

// The route is made of point copies, so it stays valid when removeInitPointRef lets go of the
// start and goal. An empty result means that both attempts failed.
std::vector<FreeRoamingGraph::Point3D> FreeRoamingGraph::getShortestPath(const Projection& sceneParameters,
                                                                         const Point& from, const Point& to) {
    core::method::AStarMethod method;
    linkInitPoint(sceneParameters, from, to, false);
    std::vector<Point3D> route = searchFromStart(method);
    removeInitPointRef();
    if (!route.empty()) {
        return route;
    }
    // The goal may sit where the first way out leads nowhere: try leaving it towards the start.
    linkInitPoint(sceneParameters, from, to, true);
    route = searchFromStart(method);
    removeInitPointRef();
    return route;
}

// Fills in what the search expects of its start and does not set itself. A new waypoint's tripCost
// is NaN, and NaN plus a link's length is NaN again, so without the 0 no two routes could be
// compared.
std::vector<FreeRoamingGraph::Point3D> FreeRoamingGraph::searchFromStart(core::method::AStarMethod& method) {
    m_startWp->parent = nullptr;
    m_startWp->tripCost = 0;
    m_startWp->heuristicCost = m_startWp->distanceTo(*m_endWp);
    return method.getShortestPath(*m_startWp, *m_endWp);
}

std::optional<FreeRoamingGraph::Point> FreeRoamingGraph::getNearestPoint(const Projection& sceneParameters,
                                                                         const Point& point) {
    auto wp = std::make_shared<Waypoint>(0, 0, 0, -1);
    wp->set3DCoordWithZ(sceneParameters, point, 0);
    return obsManager.getOutAtNearestIntersection(wp, stepOut)->getOrthoCoord(sceneParameters);
}

void FreeRoamingGraph::removeInitRef(const WaypointPtr& wp) {
    if (!wp) {
        return;
    }
    // Only waypoints linked with wp, either way, have a link to break. The lists change as links break.
    std::vector<Waypoint*> linked = wp->getNeighbours();
    linked.insert(linked.end(), wp->getLinkers().begin(), wp->getLinkers().end());
    for (Waypoint* other : linked) {
        // A negative id marks a waypoint the graph does not hold, as in held(). A direct link
        // between start and goal is therefore left here and goes when one of them is destroyed.
        if (getId(*other) >= 0) {
            breakEdge(*wp, *other);
        }
    }
}

// m_savedAddEdge may still own both waypoints after the pointers are cleared, so their destructors
// cannot be relied on to remove the links; they are broken first.
void FreeRoamingGraph::removeInitPointRef() {
    removeInitRef(m_startWp);
    removeInitRef(m_endWp);
    m_startWp = nullptr;
    m_endWp = nullptr;
}

ObstacleManager FreeRoamingGraph::regenerateObstacles() const {
    ObstacleManager written;
    for (const std::unique_ptr<Obstacle>& obstacle : obsManager.obstacles) {
        written.addObstacle(std::make_unique<Obstacle>(*obstacle));
    }
    for (const auto& [id, wp] : getWaypoints()) {
        // With 3, 5 and 8 linked in a triangle and to nothing else, meeting 3 first makes obs::3,
        // and 5 and 8 are then skipped as part of it.
        if (wp->getNeighboursNb() != 2 || written.isWpOnAnyObstacles(*wp)) {
            continue;
        }
        std::vector<WaypointPtr> polygon = closedChainFrom(wp);
        if (polygon.empty()) {
            continue;
        }
        auto obstacle = std::make_unique<Obstacle>("obs::" + numberToString(wp->id));
        for (WaypointPtr& corner : polygon) {
            obstacle->addWaypoint(std::move(corner));
        }
        obstacle->computeBoundingBox();
        written.addObstacle(std::move(obstacle));
    }
    return written;
}

// Walks from first along its neighbour 0, at each step taking the link that does not lead back,
// until it returns to first, which must have a neighbour. A waypoint with other than two links, or
// one the graph does not hold, ends the walk with an empty result. Links can be one way, so the
// walk may enter a ring that misses first; the bound on the polygon's size stops that.
std::vector<FreeRoamingGraph::WaypointPtr> FreeRoamingGraph::closedChainFrom(const WaypointPtr& first) const {
    std::vector<WaypointPtr> polygon{first};
    const Waypoint* previous = first.get();
    Waypoint* current = first->getNeighbour(0);
    while (current->getNeighboursNb() == 2) {
        WaypointPtr corner = held(*current);
        // A simple chain through the graph's own waypoints holds each of them once at most.
        if (!corner || polygon.size() >= static_cast<std::size_t>(getNb())) {
            return {};
        }
        polygon.push_back(std::move(corner));
        Waypoint* next = current->getNeighbour(current->getNeighbour(0) == previous ? 1 : 0);
        if (next == first.get()) {
            return polygon;
        }
        previous = current;
        current = next;
    }
    return {};
}

FreeRoamingGraph::WaypointPtr FreeRoamingGraph::held(const Waypoint& wp) const {
    const std::int32_t id = getId(wp);
    return id < 0 ? nullptr : get(id);
}

// Takes each pair of obstacles once and leaves out pairs of corners on the same obstacle: three
// obstacles of four corners make 3 * 16 = 48 candidate links, which share one grid.
void FreeRoamingGraph::linkObstacleWp() {
    const std::vector<std::unique_ptr<Obstacle>>& obstacles = obsManager.obstacles;
    ObstacleGrid grid(obsManager);
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        for (std::size_t j = i + 1; j < obstacles.size(); ++j) {
            for (const WaypointPtr& p : obstacles[i]->obsWaypoints) {
                for (const WaypointPtr& q : obstacles[j]->obsWaypoints) {
                    addEdgeIfNoObstacle(p, q, false, grid);
                }
            }
        }
    }
}

void FreeRoamingGraph::linkNode(const WaypointPtr& wp) {
    ObstacleGrid grid(obsManager);
    for (const auto& [id, other] : getWaypoints()) {
        addEdgeIfNoObstacle(wp, other, true, grid);
    }
}

void FreeRoamingGraph::linkInitPoint(const Projection& sceneParameters, const Point& from, const Point& to,
                                     bool towardsStart) {
    m_savedAddEdge.clear();
    // The start has to be settled before the goal, because towardsStart takes the goal out of its
    // obstacle relative to m_startWp.
    auto start = std::make_shared<Waypoint>(0, 0, 0, -1);
    start->set3DCoordWithZ(sceneParameters, from, 0);
    m_startWp = obsManager.getOutAtNearestIntersection(start, stepOut);
    auto goal = std::make_shared<Waypoint>(0, 0, 0, -1);
    goal->set3DCoordWithZ(sceneParameters, to, 0);
    m_endWp = towardsStart ? obsManager.getOutFromObstacles(goal, *m_startWp)
                           : obsManager.getOutAtNearestIntersection(goal, stepOut);
    // With the goal in plain sight the straight walk is the shortest, so no other links are made.
    // This link is neither held to m_maxWpSqDistance nor remembered, so debugDrawGraph shows no
    // line for it.
    if (directLinkWaypoint(*m_startWp, *m_endWp)) {
        return;
    }
    linkNode(m_startWp);
    linkNode(m_endWp);
}

bool FreeRoamingGraph::directLinkWaypoint(Waypoint& a, Waypoint& b) {
    if (obsManager.crossObstacle(a, b)) {
        return false;
    }
    addEdge(a, b);
    return true;
}

void FreeRoamingGraph::addEdgeIfNoObstacle(const WaypointPtr& a, const WaypointPtr& b, bool remember) {
    if (mayLink(*a, *b) && !obsManager.crossObstacle(*a, *b)) {
        link(a, b, remember);
    }
}

void FreeRoamingGraph::addEdgeIfNoObstacle(const WaypointPtr& a, const WaypointPtr& b, bool remember,
                                           ObstacleGrid& grid) {
    if (mayLink(*a, *b) && !grid.crossObstacle(*a, *b)) {
        link(a, b, remember);
    }
}

// Both sides are squared, so no root is needed: a limit of 10000 admits links up to 100 long, such
// as an offset of 60 by 80.
bool FreeRoamingGraph::mayLink(const Waypoint& a, const Waypoint& b) const {
    return &a != &b && (m_maxWpSqDistance <= 0 || a.distanceToSquared(b) <= m_maxWpSqDistance);
}

void FreeRoamingGraph::link(const WaypointPtr& a, const WaypointPtr& b, bool remember) {
    // Two entries go in at a time, as debugDrawGraph reads the list in pairs.
    if (remember) {
        m_savedAddEdge.push_back(a);
        m_savedAddEdge.push_back(b);
    }
    addEdge(*a, *b);
}

// Obstacles hold their corners through shared pointers, so a removed waypoint would otherwise live
// on as a corner.
void FreeRoamingGraph::specificRemove(const Waypoint& wp) {
    for (const std::unique_ptr<Obstacle>& obstacle : obsManager.obstacles) {
        obstacle->removeWaypoint(wp);
    }
}

std::shared_ptr<platform::display::Sprite> FreeRoamingGraph::debugDrawGraph(const Projection& sceneParameters,
                                                                            const camera::Camera* camera,
                                                                            std::uint32_t) {
    core::GraphDrawing drawing(sceneParameters, camera);
    for (const auto& obstacle : obsManager.obstacles) {
        drawObstacle(drawing, *obstacle);
    }
    // Written with i + 1 because size() - 1 would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < m_savedAddEdge.size(); i += 2) {
        drawing.line(*m_savedAddEdge[i], *m_savedAddEdge[i + 1], rememberedLinkColour);
    }
    for (const auto& [id, wp] : getWaypoints()) {
        drawing.label(*wp, "id:" + numberToString(id));
    }
    return drawing.sprite();
}

void FreeRoamingGraph::drawObstacle(core::GraphDrawing& drawing, const Obstacle& obstacle) {
    const auto& corners = obstacle.obsWaypoints;
    if (corners.empty()) {
        return;
    }
    if (obstacle.name) {
        drawing.label(*corners.front(), *obstacle.name);
    }
    const std::uint32_t colour = obstacle.enable ? enabledObstacleColour : disabledObstacleColour;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        drawing.line(*corners[i], *corners[(i + 1) % corners.size()], colour);
    }
}

} // namespace quorvent::standard::graph::freeRoaming
