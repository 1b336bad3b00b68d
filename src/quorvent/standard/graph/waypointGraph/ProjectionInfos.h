#pragma once

#include "quorvent/standard/graph/core/Fwd.h"

#include <cstdint>

namespace quorvent::standard::graph::waypointGraph {

// Where a point falls on a segment of a graph: the segment's ends and the position between them
// (0 at the near end, 1 at the far end). The ends are the graph's own waypoints, valid while it holds them.
class ProjectionInfos {
public:
    using Waypoint = core::Waypoint;

    ProjectionInfos(Waypoint& edge0, Waypoint& edge1, double pos);

    // The near end for 0, the far end for any other i.
    Waypoint& getEdge(std::int32_t i) const;
    double getPos() const { return m_pos; }
    // Both name the same two waypoints, in either order.
    bool hasSameEdge(const ProjectionInfos& other) const;

private:
    double m_pos;
    Waypoint* m_edge1;
    Waypoint* m_edge0;
};

} // namespace quorvent::standard::graph::waypointGraph
