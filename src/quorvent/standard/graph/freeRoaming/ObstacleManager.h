#pragma once

#include "quorvent/standard/graph/freeRoaming/Obstacle.h"
#include "quorvent/tools/math/Point.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvent::standard::graph::freeRoaming {

// The obstacles of a free-roaming graph, in the order of adding: whether walks cross them, how points
// get out of them, and their writing into the graph item.
class ObstacleManager {
public:
    using Point = tools::math::Point;
    using Point3D = tools::math::Point3D;
    using Waypoint = core::Waypoint;
    using WaypointPtr = std::shared_ptr<Waypoint>;

    std::vector<std::unique_ptr<Obstacle>> obstacles;

    void addObstacle(std::unique_ptr<Obstacle> obstacle);
    // Empties every obstacle, then drops them all.
    void clear();
    // Some enabled obstacle is crossed by the walk from a to b.
    bool crossObstacle(const Waypoint& a, const Waypoint& b) const;
    // The same for two on-screen points, taken at height 0.
    bool crossObstacles(const Point& from, const Point& to, const tools::math::Projection& sceneParameters) const;
    // The first obstacle of that name; null for no name or none found.
    Obstacle* getByName(std::optional<std::string_view> name) const;
    // Sets `enable` on every obstacle of that name; whether any matched.
    bool setEnableObstacleByName(std::optional<std::string_view> name, bool value);
    // wp is a corner of some obstacle, enabled or not.
    bool isWpOnAnyObstacles(const Waypoint& wp) const;
    // wp itself when no enabled obstacle holds it; otherwise a new waypoint `offset` outside the nearest
    // edge of the first one that does.
    WaypointPtr getOutAtNearestIntersection(const WaypointPtr& wp, double offset) const;
    // wp itself when no enabled obstacle holds it; otherwise, of the boundary crossings on the way from wp
    // to ref, the one nearest to ref, moved a little further towards ref.
    WaypointPtr getOutFromObstacles(const WaypointPtr& wp, const Point3D& ref) const;

    void saveObstacles(pugi::xml_node xml) const;
    // Each obstacle's edges that no other obstacle crosses.
    void saveIntraObstacleSegments(pugi::xml_node xml) const;
    // The links between corners of different obstacles that no obstacle crosses, each pair once.
    void saveInterObstacleSegments(pugi::xml_node xml) const;

private:
    // Some obstacle other than `except` (null: any) crosses the walk from a to b.
    bool crossedByAny(const Waypoint& a, const Waypoint& b, const Obstacle* except) const;
    const Obstacle* firstHolding(const Waypoint& wp) const;
};

} // namespace quorvent::standard::graph::freeRoaming
