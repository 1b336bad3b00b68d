#pragma once

#include "quorvent/standard/graph/core/Fwd.h"
#include "quorvent/standard/graph/core/Graph.h"
#include "quorvent/standard/graph/core/method/Fwd.h"
#include "quorvent/standard/graph/freeRoaming/Fwd.h"
#include "quorvent/standard/graph/freeRoaming/ObstacleManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::graph::freeRoaming {

// The graph of an open area: characters walk in straight lines anywhere but through enabled obstacles.
// Its links join waypoints that see each other; a query links its start and goal to every waypoint they
// see, searches, and breaks those links again.
class FreeRoamingGraph : public core::Graph {
public:
    // How far beside an obstacle edge a point inside it is put.
    static constexpr double stepOut = 5;
    static constexpr std::uint32_t enabledObstacleColour = 0x00FF00;
    static constexpr std::uint32_t disabledObstacleColour = 0xFFFF00;
    static constexpr std::uint32_t rememberedLinkColour = 0xFF00FF;

    ObstacleManager obsManager;

    // maxWpSqDistance: the squared length limit of the links a query makes; 0 or less for none.
    explicit FreeRoamingGraph(double offset = 0, std::string name = "", double maxWpSqDistance = -1);

    bool load(const pugi::xml_node& xml) override;
    void saveGraphHeader(pugi::xml_node xml) const override;
    // Writes the obstacles of regenerateObstacles() and the walkable links along and between them; the
    // graph itself is left as it is.
    void saveSpecificData(pugi::xml_node xml) override;

    std::vector<Point3D> getShortestPath(const Projection& sceneParameters, const Point& from,
                                         const Point& to) override;
    // The on-screen point stepped out of the obstacle holding it.
    std::optional<Point> getNearestPoint(const Projection& sceneParameters, const Point& point) override;
    // Obstacle edges (green when enabled, yellow when not) and names, the last query's links in magenta
    // and every waypoint's id; the graph's own links are left out.
    std::shared_ptr<platform::display::Sprite> debugDrawGraph(const Projection& sceneParameters,
                                                              const camera::Camera* camera,
                                                              std::uint32_t colour) override;

    // Breaks every link between wp and the graph's waypoints.
    void removeInitRef(const WaypointPtr& wp);
    void removeInitPointRef();
    // The obstacles a written graph holds: copies of the graph's own, then, for each closed chain of
    // waypoints with two links each not yet part of one, an obstacle named "obs::" and its first
    // waypoint's id. The graph's own obstacles are left as they are.
    ObstacleManager regenerateObstacles() const;
    // Links the corners of different obstacles that see each other.
    void linkObstacleWp();
    // Links wp, which the graph does not hold, to every waypoint it sees.
    void linkNode(const WaypointPtr& wp);
    // Makes the query's start and goal, out of obstacles, and links them.
    void linkInitPoint(const Projection& sceneParameters, const Point& from, const Point& to, bool towardsStart);
    // Links a and b when no enabled obstacle stands between them.
    bool directLinkWaypoint(Waypoint& a, Waypoint& b);
    void addEdgeIfNoObstacle(const WaypointPtr& a, const WaypointPtr& b, bool remember);

    double getOffset() const { return m_offset; }
    // The links the last query made, as consecutive pairs.
    const std::vector<WaypointPtr>& getSavedAddEdge() const { return m_savedAddEdge; }

protected:
    void specificRemove(const Waypoint& wp) override;

private:
    static void drawObstacle(core::GraphDrawing& drawing, const Obstacle& obstacle);
    // addEdgeIfNoObstacle with the obstacles filed in a grid, for a batch of links.
    void addEdgeIfNoObstacle(const WaypointPtr& a, const WaypointPtr& b, bool remember, ObstacleGrid& grid);
    bool mayLink(const Waypoint& a, const Waypoint& b) const;
    void link(const WaypointPtr& a, const WaypointPtr& b, bool remember);
    std::vector<Point3D> searchFromStart(core::method::AStarMethod& method);
    bool loadObstacle(const pugi::xml_node& item);
    // The polygon of the closed chain through first, or empty when the chain does not close.
    std::vector<WaypointPtr> closedChainFrom(const WaypointPtr& first) const;
    WaypointPtr held(const Waypoint& wp) const;

    WaypointPtr m_startWp;
    std::vector<WaypointPtr> m_savedAddEdge;
    double m_offset;
    double m_maxWpSqDistance;
    WaypointPtr m_endWp;
};

} // namespace quorvent::standard::graph::freeRoaming
