#pragma once

#include "quorvent/standard/graph/core/Fwd.h"
#include "quorvent/tools/math/Point3D.h"

#include <vector>

namespace quorvent::standard::graph::core::method {

// A search for the shortest route between two waypoints along their links.
class PathFindingMethod {
public:
    virtual ~PathFindingMethod() = default;

    // Copies of the waypoints from start to end, both included; empty when end cannot be reached.
    virtual std::vector<tools::math::Point3D> getShortestPath(Waypoint& start, Waypoint& end) = 0;
};

} // namespace quorvent::standard::graph::core::method
