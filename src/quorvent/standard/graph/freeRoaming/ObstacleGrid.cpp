#include "quorvent/standard/graph/freeRoaming/ObstacleGrid.h"

#include "quorvent/standard/graph/core/Waypoint.h"
#include "quorvent/standard/graph/freeRoaming/ObstacleManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvent::standard::graph::freeRoaming {

namespace {

// How far beyond an obstacle's box a walk can pass and still be taken as crossing it (the box test
// allows walks shorter than a unit a little more than its own tolerance): boxes are filed this much larger.
constexpr double reach = 2;
constexpr std::size_t maxSide = 512;

bool finite(const Obstacle::Point3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The cell of an offset from the grid's edge, clamped to the grid; not a number counts as the first cell.
std::size_t cellOf(double offset, double cellSize, std::size_t count) {
    const double at = std::floor(offset / cellSize);
    if (!(at > 0)) {
        return 0;
    }
    return static_cast<std::size_t>(std::min(at, static_cast<double>(count - 1)));
}

} // namespace

ObstacleGrid::ObstacleGrid(const ObstacleManager& manager) {
    m_left = m_bottom = std::numeric_limits<double>::infinity();
    m_right = m_top = -std::numeric_limits<double>::infinity();
    for (const std::unique_ptr<Obstacle>& obstacle : manager.obstacles) {
        const Obstacle::Point3D& low = obstacle->getMinAABB();
        const Obstacle::Point3D& high = obstacle->getMaxAABB();
        // An empty box (no corners yet) blocks nothing.
        if (!obstacle->enable || !(low.x <= high.x && low.y <= high.y)) {
            continue;
        }
        if (!finite(low) || !finite(high)) {
            m_everywhere.push_back(obstacle.get());
            continue;
        }
        m_obstacles.push_back(obstacle.get());
        m_left = std::min(m_left, low.x - reach);
        m_bottom = std::min(m_bottom, low.y - reach);
        m_right = std::max(m_right, high.x + reach);
        m_top = std::max(m_top, high.y + reach);
    }
    // Sides too long to measure cannot be cut into cells: every obstacle is then tested on every walk.
    if (!std::isfinite(m_right - m_left) || !std::isfinite(m_top - m_bottom)) {
        m_everywhere.insert(m_everywhere.end(), m_obstacles.begin(), m_obstacles.end());
        m_obstacles.clear();
    }
    m_testedBy.assign(m_obstacles.size(), 0);
    if (!m_obstacles.empty()) {
        fileObstacles();
    }
}

void ObstacleGrid::fileObstacles() {
    const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(m_obstacles.size()))));
    m_columns = m_rows = std::clamp<std::size_t>(side, 1, maxSide);
    m_cellWidth = (m_right - m_left) / static_cast<double>(m_columns);
    m_cellHeight = (m_top - m_bottom) / static_cast<double>(m_rows);
    // Counted first, then filed in one block.
    m_cellStart.assign(m_columns * m_rows + 1, 0);
    const auto forEachCell = [this](const Obstacle& obstacle, auto&& visit) {
        const Span across = columns(obstacle.getMinAABB().x - reach, obstacle.getMaxAABB().x + reach);
        const Span up = rows(obstacle.getMinAABB().y - reach, obstacle.getMaxAABB().y + reach);
        for (std::size_t row = up.first; row <= up.last; ++row) {
            for (std::size_t column = across.first; column <= across.last; ++column) {
                visit(row * m_columns + column);
            }
        }
    };
    for (const Obstacle* obstacle : m_obstacles) {
        forEachCell(*obstacle, [this](std::size_t cell) { ++m_cellStart[cell + 1]; });
    }
    for (std::size_t cell = 1; cell < m_cellStart.size(); ++cell) {
        m_cellStart[cell] += m_cellStart[cell - 1];
    }
    m_filed.resize(m_cellStart.back());
    std::vector<std::uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::uint32_t index = 0; index < m_obstacles.size(); ++index) {
        forEachCell(*m_obstacles[index], [&](std::size_t cell) { m_filed[next[cell]++] = index; });
    }
}

ObstacleGrid::Span ObstacleGrid::columns(double low, double high) const {
    return {cellOf(low - m_left, m_cellWidth, m_columns), cellOf(high - m_left, m_cellWidth, m_columns)};
}

ObstacleGrid::Span ObstacleGrid::rows(double low, double high) const {
    return {cellOf(low - m_bottom, m_cellHeight, m_rows), cellOf(high - m_bottom, m_cellHeight, m_rows)};
}

bool ObstacleGrid::crossObstacle(const Waypoint& a, const Waypoint& b) {
    ++m_walk;
    for (const Obstacle* obstacle : m_everywhere) {
        if (obstacle->isCrossedBy(a, b)) {
            return true;
        }
    }
    const double low = std::min(a.x, b.x) - reach;
    const double high = std::max(a.x, b.x) + reach;
    // Walks wholly beside the grid, or not a number, meet no filed obstacle.
    if (m_obstacles.empty() || !(high >= m_left && low <= m_right) ||
        !(std::max(a.y, b.y) + reach >= m_bottom && std::min(a.y, b.y) - reach <= m_top)) {
        return false;
    }
    // Column by column from a's side, so that a walk blocked near its start stops early.
    const Span across = columns(low, high);
    if (a.x <= b.x) {
        for (std::size_t column = across.first; column <= across.last; ++column) {
            if (crossedInColumn(column, a, b)) {
                return true;
            }
        }
        return false;
    }
    for (std::size_t column = across.last + 1; column-- > across.first;) {
        if (crossedInColumn(column, a, b)) {
            return true;
        }
    }
    return false;
}

bool ObstacleGrid::crossedInColumn(std::size_t column, const Waypoint& a, const Waypoint& b) {
    // The part of the walk over the column, widened by the reach.
    const double columnLeft = m_left + static_cast<double>(column) * m_cellWidth;
    const double from = std::max(std::min(a.x, b.x), columnLeft - reach);
    const double to = std::min(std::max(a.x, b.x), columnLeft + m_cellWidth + reach);
    double low = std::min(a.y, b.y);
    double high = std::max(a.y, b.y);
    const double run = b.x - a.x;
    if (run != 0 && from <= to) {
        const double yFrom = a.y + std::clamp((from - a.x) / run, 0.0, 1.0) * (b.y - a.y);
        const double yTo = a.y + std::clamp((to - a.x) / run, 0.0, 1.0) * (b.y - a.y);
        low = std::min(yFrom, yTo);
        high = std::max(yFrom, yTo);
    }
    const Span up = rows(low - reach, high + reach);
    const bool upwards = a.y <= b.y;
    for (std::size_t step = 0; step <= up.last - up.first; ++step) {
        const std::size_t row = upwards ? up.first + step : up.last - step;
        const std::size_t cell = row * m_columns + column;
        for (std::uint32_t at = m_cellStart[cell]; at < m_cellStart[cell + 1]; ++at) {
            if (crossedBy(m_filed[at], a, b)) {
                return true;
            }
        }
    }
    return false;
}

bool ObstacleGrid::crossedBy(std::uint32_t obstacle, const Waypoint& a, const Waypoint& b) {
    if (m_testedBy[obstacle] == m_walk) {
        return false;
    }
    m_testedBy[obstacle] = m_walk;
    return m_obstacles[obstacle]->isCrossedBy(a, b);
}

} // namespace quorvent::standard::graph::freeRoaming
