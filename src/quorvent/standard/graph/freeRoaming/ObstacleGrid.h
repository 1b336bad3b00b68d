#pragma once

#include "quorvent/standard/graph/freeRoaming/Fwd.h"
#include "quorvent/standard/graph/freeRoaming/Obstacle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvent::standard::graph::freeRoaming {

// The enabled obstacles of a manager as they stand, filed under the cells of a grid that their bounding
// boxes reach, so that a walk is tested only against the obstacles along its way, nearest its start first.
// A snapshot: build one for a batch of tests during which no obstacle moves or turns on or off.
class ObstacleGrid {
public:
    using Waypoint = core::Waypoint;

    explicit ObstacleGrid(const ObstacleManager& manager);

    // The same answer as ObstacleManager::crossObstacle.
    bool crossObstacle(const Waypoint& a, const Waypoint& b);

private:
    struct Span {
        std::size_t first;
        std::size_t last;
    };

    void fileObstacles();
    Span columns(double low, double high) const;
    Span rows(double low, double high) const;
    bool crossedInColumn(std::size_t column, const Waypoint& a, const Waypoint& b);
    bool crossedBy(std::uint32_t obstacle, const Waypoint& a, const Waypoint& b);

    // Enabled obstacles with a finite box, filed by cell (row after row): cell i holds
    // m_filed[m_cellStart[i]] up to m_filed[m_cellStart[i + 1]], indices into m_obstacles.
    std::vector<const Obstacle*> m_obstacles;
    std::vector<std::uint32_t> m_cellStart;
    std::vector<std::uint32_t> m_filed;
    double m_left = 0;
    double m_bottom = 0;
    double m_right = 0;
    double m_top = 0;
    double m_cellWidth = 1;
    double m_cellHeight = 1;
    std::size_t m_columns = 0;
    std::size_t m_rows = 0;
    // Enabled obstacles whose box is not finite, tested on every walk.
    std::vector<const Obstacle*> m_everywhere;
    // Which walk last tested each obstacle, so that one filed under several cells is tested once a walk.
    std::vector<std::uint64_t> m_testedBy;
    std::uint64_t m_walk = 0;
};

} // namespace quorvent::standard::graph::freeRoaming
