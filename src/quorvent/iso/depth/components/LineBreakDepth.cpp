/*
 * Keeps a line of points and tells whether a given point stands behind it. Each local point has a
 * world point at the same index, equal to the local one times the scale plus the line's position,
 * so insertions and removals change both vectors together. Points are inserted in order of x,
 * which the walk in isBehind relies on. The lowest and highest world y serve as a shortcut, with
 * NaN standing for not yet known. World points come from the pool and go back when their local
 * point leaves.
 */
#include "quorvent/iso/depth/components/LineBreakDepth.h"

#include "platform/ecma/IntConversion.h"
#include "quorvent/tools/container/Pool.h"

#include <algorithm>
#include <cmath>

namespace quorvent::iso::depth::components {

using tools::container::Pool;
using tools::math::Point;

namespace {
constexpr double minChange = 0.001;
}

void LineBreakDepth::updateWorldDepthPointY(const Point& local, Point& world) {
    world.y = local.y * m_scaleY + m_depth;
    widenBounds(world.y);
}

void LineBreakDepth::updateWorldDepthPointX(const Point& local, Point& world) {
    world.x = local.x * m_scaleX + m_xCoordinate;
}

void LineBreakDepth::updateWorldDepthPoint(const Point& local, Point& world) {
    updateWorldDepthPointX(local, world);
    updateWorldDepthPointY(local, world);
}

void LineBreakDepth::updateAllWorldDepthPoints() {
    for (std::size_t i = 0; i < m_depthPoints.size(); ++i) {
        updateWorldDepthPoint(*m_depthPoints[i], *m_worldDepthPoints[i]);
    }
}

std::int32_t LineBreakDepth::sortPointX(const Point& a, const Point& b) {
    return platform::ecma::toInt32(a.x - b.x);
}

void LineBreakDepth::setXoffset(double offset) {
    const double shift = offset - m_xOffset;
    for (const auto& point : m_depthPoints) {
        point->x += shift;
    }
    m_xOffset = offset;
}

bool LineBreakDepth::setWidth(double width) {
    // A line of no width has no proportions to stretch.
    if (m_depthPoints.size() < 2 || m_width == 0) {
        return false;
    }
    // The line stretches about its first point, which stays put: x values 10, 20, 30 with the
    // width going from 20 to 40 become 10, 30, 50.
    const double first = m_depthPoints.front()->x;
    for (std::size_t i = 1; i < m_depthPoints.size(); ++i) {
        Point& point = *m_depthPoints[i];
        point.x = (point.x - first) / m_width * width + first;
    }
    m_width = width;
    return true;
}

bool LineBreakDepth::setScale(double scaleX, double scaleY) {
    // A skipped change is not stored, so small steps add up until they reach the limit.
    if (std::abs(scaleX - m_scaleX) < minChange && std::abs(scaleY - m_scaleY) < minChange) {
        return false;
    }
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    updateAllWorldDepthPoints();
    return true;
}

bool LineBreakDepth::setDepthPoints(const std::vector<PointPtr>& points) {
    if (points.size() < 2) {
        return false;
    }
    resetBounds();
    clearPoints();
    for (const auto& point : points) {
        addDepthPoint(point);
    }
    boundsOfEmptyLine();
    m_width = m_depthPoints.back()->x - m_depthPoints.front()->x;
    m_xOffset = m_depthPoints.front()->x;
    return true;
}

bool LineBreakDepth::setDepth(double depth) {
    if (std::abs(m_depth - depth) < minChange) {
        return false;
    }
    m_depth = depth;
    // Updating points can only widen the bounds, so they are reset first. At scale 1, taking a
    // line with local y from 0 to 10 from depth 100 to 50 would otherwise leave bounds of 50 to
    // 110 instead of 50 to 60.
    resetBounds();
    for (std::size_t i = 0; i < m_depthPoints.size(); ++i) {
        updateWorldDepthPointY(*m_depthPoints[i], *m_worldDepthPoints[i]);
    }
    boundsOfEmptyLine();
    return true;
}

void LineBreakDepth::removeDepthPoint(const PointPtr& point) {
    // The point is found by identity: another point with the same coordinates is not removed.
    const auto found = std::find(m_depthPoints.begin(), m_depthPoints.end(), point);
    if (found == m_depthPoints.end()) {
        return;
    }
    const auto index = found - m_depthPoints.begin();
    m_depthPoints.erase(found);
    Pool::release(nullptr, m_worldDepthPoints[index]);
    m_worldDepthPoints.erase(m_worldDepthPoints.begin() + index);
}

void LineBreakDepth::release() {
    clearPoints();
    dynamicLine = true;
    m_xOffset = 0;
    m_xCoordinate = 0;
    resetBounds();
    m_width = -1;
    m_scaleY = 1;
    m_scaleX = 1;
    m_depth = 0;
}

// A point level with the line counts as in front. Between the ends the line's depth is
// interpolated: with world points 0, 10 and 100, 30, a foot at x 50 meets the line at 20, so y 15
// is behind. Past either end the end point's depth holds. Bounds wider than the line only cost the
// shortcut, since the walk then decides.
bool LineBreakDepth::isBehind(const Point& point, double xCoordinate) {
    if (std::abs(xCoordinate - m_xCoordinate) >= minChange) {
        m_xCoordinate = xCoordinate;
        for (std::size_t i = 0; i < m_depthPoints.size(); ++i) {
            updateWorldDepthPointX(*m_depthPoints[i], *m_worldDepthPoints[i]);
        }
    }
    if (m_worldDepthPoints.empty()) {
        return false;
    }
    if (point.y < m_worldMinDepth) {
        return true;
    }
    if (point.y >= m_worldMaxDepth) {
        return false;
    }
    // A mirrored line (negative x scale) has its world points in descending x: walk them from the end.
    const std::size_t count = m_worldDepthPoints.size();
    const bool mirrored = m_scaleX < 0;
    const auto worldPoint = [&](std::size_t i) -> const Point& {
        return *m_worldDepthPoints[mirrored ? count - 1 - i : i];
    };
    const Point& first = worldPoint(0);
    if (point.x <= first.x) {
        return point.y < first.y;
    }
    const Point& last = worldPoint(count - 1);
    if (point.x >= last.x) {
        return point.y < last.y;
    }
    for (std::size_t i = 1; i < count; ++i) {
        const Point& a = worldPoint(i - 1);
        const Point& b = worldPoint(i);
        if (point.x <= b.x) {
            // The divisor is above 0: point.x is past a.x here, or an earlier step would have
            // returned, and it is at most b.x.
            return point.y < (b.y - a.y) / (b.x - a.x) * (point.x - a.x) + a.y;
        }
    }
    return true;
}

LineBreakDepth& LineBreakDepth::init(const std::vector<PointPtr>& points, double x, double depth, double scaleX,
                                     double scaleY) {
    // Depth and x are set directly, ahead of the points, so that the world points are built at the
    // new place.
    m_depth = depth;
    m_xCoordinate = x;
    setDepthPoints(points);
    setScale(scaleX, scaleY);
    return *this;
}

void LineBreakDepth::clearPoints() {
    for (const auto& world : m_worldDepthPoints) {
        Pool::release(nullptr, world);
    }
    m_worldDepthPoints.clear();
    m_depthPoints.clear();
}

void LineBreakDepth::addDepthPoint(const PointPtr& point) {
    // Points with equal x keep the order they were added in. The index is taken before the
    // insertion, which invalidates place.
    const auto place = std::upper_bound(m_depthPoints.begin(), m_depthPoints.end(), point,
                                        [](const PointPtr& a, const PointPtr& b) { return a->x < b->x; });
    const auto index = place - m_depthPoints.begin();
    m_depthPoints.insert(place, point);
    auto world = Pool::get<Point>();
    updateWorldDepthPoint(*point, *world);
    m_worldDepthPoints.insert(m_worldDepthPoints.begin() + index, std::move(world));
}

void LineBreakDepth::widenBounds(double y) {
    if (std::isnan(m_worldMinDepth) || y < m_worldMinDepth) {
        m_worldMinDepth = y;
    }
    if (std::isnan(m_worldMaxDepth) || y > m_worldMaxDepth) {
        m_worldMaxDepth = y;
    }
}

void LineBreakDepth::resetBounds() {
    m_worldMinDepth = std::numeric_limits<double>::quiet_NaN();
    m_worldMaxDepth = std::numeric_limits<double>::quiet_NaN();
}

void LineBreakDepth::boundsOfEmptyLine() {
    if (m_depthPoints.empty()) {
        m_worldMinDepth = m_depth;
        m_worldMaxDepth = m_depth;
    }
}

} // namespace quorvent::iso::depth::components
