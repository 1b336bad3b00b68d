#pragma once

#include "quorvent/standard/graph/core/method/PathFindingMethod.h"

#include <cstdint>
#include <vector>

namespace quorvent::standard::graph::core::method {

// A* over waypoints, link costs and estimates being 3D distances. The search state lives in the
// waypoints; the caller sets the start's: parent null, tripCost 0, heuristicCost its distance to end.
// A waypoint once closed is never reopened.
class AStarMethod final : public PathFindingMethod {
public:
    std::vector<tools::math::Point3D> getShortestPath(Waypoint& start, Waypoint& end) override;

private:
    // A waypoint as it entered the open list; entries left behind by a cheaper route are skipped.
    struct OpenEntry {
        double estimate;
        double tripCost;
        Waypoint* waypoint;
    };

    // The heap's order: the entry with the smallest estimate comes out first.
    static bool later(const OpenEntry& a, const OpenEntry& b) { return a.estimate > b.estimate; }
    void open(Waypoint& wp);
    Waypoint* closeBest(std::uint64_t search);
    static std::vector<tools::math::Point3D> route(const Waypoint& start, const Waypoint& end);

    std::vector<OpenEntry> m_open;
};

} // namespace quorvent::standard::graph::core::method
