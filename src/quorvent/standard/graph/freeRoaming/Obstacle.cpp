/*
 * Treats an obstacle as a closed polygon of shared waypoints and tells whether a point lies
 * inside, whether a walk crosses it and where a way out lies. isCrossedBy goes from cheap to
 * costly: the bounding box first, then the two ends, then the edges through segmentIntersect. The
 * box is a cached value that follows the corners only when computeBoundingBox runs, so that call
 * is due once corners have been added.
 */
#include "quorvent/standard/graph/freeRoaming/Obstacle.h"

#include "platform/ecma/NumberToString.h"
#include "quorvent/standard/graph/core/GraphXml.h"
#include "quorvent/standard/graph/core/Waypoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quorvent::standard::graph::freeRoaming {

using core::GraphXml;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// Below this, lines count as parallel, points as equal and ranges as a single value.
constexpr double tolerance = 0.001;
// A meeting of the lines this close to an end of the walk counts as a crossing.
constexpr double endReach = 0.1;
// Far enough to leave any scene: the length of the ray of the point-in-polygon test.
constexpr double rayLength = 100000;
// How far beyond the boundary a way out of an obstacle ends.
constexpr double stepBeyond = 10;

// Takes its bounds in either order. An upright or level edge has a range of zero width, where a
// rounded 5.0000001 against 5 would fail an exact test, hence the tolerance.
bool inRange(double value, double bound1, double bound2) {
    const double low = std::min(bound1, bound2);
    const double high = std::max(bound1, bound2);
    if (high - low < tolerance) {
        return std::abs(value - low) < tolerance;
    }
    return low <= value && value <= high;
}

bool near(const Obstacle::Point3D& p, const Obstacle::Point3D& q, double reach) {
    return std::abs(p.x - q.x) < reach && std::abs(p.y - q.y) < reach;
}

} // namespace

Obstacle::Obstacle(std::optional<std::string> name)
    : name(std::move(name)), m_MinAABB(infinity, infinity, 0), m_MaxAABB(-infinity, -infinity, 0) {}

void Obstacle::addWaypoint(WaypointPtr wp) {
    obsWaypoints.push_back(std::move(wp));
}

void Obstacle::removeWaypoint(const Waypoint& wp) {
    const auto found = std::find_if(obsWaypoints.begin(), obsWaypoints.end(),
                                    [&](const WaypointPtr& corner) { return corner.get() == &wp; });
    if (found != obsWaypoints.end()) {
        obsWaypoints.erase(found);
    }
}

bool Obstacle::hasPoint(const Waypoint& wp) const {
    return std::any_of(obsWaypoints.begin(), obsWaypoints.end(),
                       [&](const WaypointPtr& corner) { return corner.get() == &wp; });
}

Obstacle::WaypointPtr Obstacle::getPoint(std::int32_t i) const {
    if (i < 0 || i >= getPointsCount()) {
        return nullptr;
    }
    return obsWaypoints[static_cast<std::size_t>(i)];
}

std::int32_t Obstacle::getPointsCount() const {
    return static_cast<std::int32_t>(obsWaypoints.size());
}

void Obstacle::deleteWaypoints() {
    obsWaypoints.clear();
}

void Obstacle::computeBoundingBox() {
    // The inverted box contains no point, and the first finite corner replaces all four bounds.
    // Starting afresh also lets the box shrink.
    m_MinAABB.set(infinity, infinity, 0);
    m_MaxAABB.set(-infinity, -infinity, 0);
    for (const WaypointPtr& corner : obsWaypoints) {
        if (corner->x < m_MinAABB.x) {
            m_MinAABB.x = corner->x;
        }
        if (corner->y < m_MinAABB.y) {
            m_MinAABB.y = corner->y;
        }
        if (corner->x > m_MaxAABB.x) {
            m_MaxAABB.x = corner->x;
        }
        if (corner->y > m_MaxAABB.y) {
            m_MaxAABB.y = corner->y;
        }
    }
}

bool Obstacle::isPointInsideAABB(const Point3D& wp) const {
    return m_MinAABB.x < wp.x && wp.x < m_MaxAABB.x && m_MinAABB.y < wp.y && wp.y < m_MaxAABB.y;
}

bool Obstacle::isOwningPoint(const Point3D& wp) const {
    return std::any_of(obsWaypoints.begin(), obsWaypoints.end(),
                       [&](const WaypointPtr& corner) { return near(*corner, wp, tolerance); });
}

// Sends a ray towards larger x and counts the edges it meets; odd means inside. In a square from 0
// to 10, a ray from (5, 5) meets just the edge at x = 10, while one from (15, 5) meets none.
bool Obstacle::isPointInside(const Point3D& wp, bool useBox) const {
    if (useBox && !isPointInsideAABB(wp)) {
        return false;
    }
    const Point3D far(wp.x + rayLength, wp.y, wp.z);
    std::size_t crossings = 0;
    for (std::size_t i = 0; i < obsWaypoints.size(); ++i) {
        if (segmentIntersect(wp, far, *obsWaypoints[i], nextCorner(i))) {
            ++crossings;
        }
    }
    return crossings % 2 == 1;
}

bool Obstacle::isInside(const Point3D& wp) const {
    bool inside = false;
    for (std::size_t i = 0, j = obsWaypoints.size() - 1; i < obsWaypoints.size(); j = i++) {
        const Point3D& a = *obsWaypoints[i];
        const Point3D& b = *obsWaypoints[j];
        // The first condition picks edges with one end above wp and the other not, which also
        // keeps b.y - a.y from being zero.
        if ((a.y > wp.y) != (b.y > wp.y) && wp.x < (b.x - a.x) * (wp.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool Obstacle::segmentIntersect(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d) const {
    Point3D meeting;
    return segmentIntersect(a, b, c, d, meeting);
}

// Finds where the endless lines through a-b and c-d meet, then checks that point against the
// segments. The end tolerance applies to a-b alone, so the two are not interchangeable. For (0,
// 0)-(10, 0) and (5, -5)-(5, 5) the denominator is 100, u is 0 and v is 50, which gives (5, 0).
// meeting is written only on success.
bool Obstacle::segmentIntersect(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d,
                                Point3D& meeting) const {
    const double denominator = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    if (std::abs(denominator) < tolerance) {
        return false;
    }
    const double u = a.x * b.y - a.y * b.x;
    const double v = c.x * d.y - c.y * d.x;
    const Point3D at((u * (c.x - d.x) - (a.x - b.x) * v) / denominator,
                     (u * (c.y - d.y) - (a.y - b.y) * v) / denominator, 0);
    const bool meets =
        near(at, a, endReach) || near(at, b, endReach) ||
        (inRange(at.x, a.x, b.x) && inRange(at.x, c.x, d.x) && inRange(at.y, a.y, b.y) && inRange(at.y, c.y, d.y));
    if (meets) {
        meeting = at;
    }
    return meets;
}

// Looks for a gap between segment and box along x, along y and then across the segment's own
// direction. For a box from 0 to 10 and a walk from (-4, 8) to (2, 14), the halves are 3 and the
// middle offset is (-6, 6): 36 exceeds 30, so the walk misses the corner.
bool Obstacle::isAABBCrossedBy(const Point3D& a, const Point3D& b) const {
    const double halfX = (b.x - a.x) / 2;
    const double halfY = (b.y - a.y) / 2;
    const double extentX = (m_MaxAABB.x - m_MinAABB.x) / 2;
    const double extentY = (m_MaxAABB.y - m_MinAABB.y) / 2;
    const double middleX = a.x + halfX - (m_MinAABB.x + m_MaxAABB.x) / 2;
    const double middleY = a.y + halfY - (m_MinAABB.y + m_MaxAABB.y) / 2;
    if (std::abs(middleX) > extentX + std::abs(halfX) || std::abs(middleY) > extentY + std::abs(halfY)) {
        return false;
    }
    return std::abs(halfX * middleY - halfY * middleX) <=
           extentX * std::abs(halfY) + extentY * std::abs(halfX) + 0.0001;
}

bool Obstacle::isCrossedBy(const Waypoint& a, const Waypoint& b) const {
    if (!isAABBCrossedBy(a, b)) {
        return false;
    }
    // Catches walks that begin or end inside, even when they meet no edge. A corner sits on the
    // outline, where the parity count can go either way, so such ends are not tested.
    if ((!isOwningPoint(a) && isPointInside(a, false)) || (!isOwningPoint(b) && isPointInside(b, false))) {
        return true;
    }
    for (std::size_t i = 0; i < obsWaypoints.size(); ++i) {
        const Waypoint& from = *obsWaypoints[i];
        const Waypoint& to = nextCorner(i);
        // A walk from or to a corner meets that corner's edges at the corner itself, which would
        // count as a crossing.
        if (&from == &a || &from == &b || &to == &a || &to == &b) {
            continue;
        }
        if (segmentIntersect(a, b, from, to)) {
            return true;
        }
    }
    return false;
}

// t is the share of the way from a to b: for a = (0, 0, 0), b = (10, 0, 0) and p = (3, 4, 0) it is
// 30 / 100 = 0.3, giving (3, 0, 0). Beyond either end the result is that end.
Obstacle::Point3D Obstacle::projectPointOnSegment(const Point3D& p, const Point3D& a, const Point3D& b) {
    const double squaredLength = a.distanceToSquared(b);
    // A collapsed edge is its one point, not a division by zero.
    const double t =
        squaredLength == 0
            ? 0
            : ((a.x - p.x) * (a.x - b.x) + (a.y - p.y) * (a.y - b.y) + (a.z - p.z) * (a.z - b.z)) / squaredLength;
    if (t <= 0) {
        return a.clone();
    }
    if (t >= 1) {
        return b.clone();
    }
    return a.lerp(b, t);
}

// The first edge wins a tie, and an obstacle without corners gives no segment. The result points
// at the corners themselves, so it must not outlive them.
std::optional<Obstacle::NearestSegment> Obstacle::getNearestSegment(const Point3D& p) const {
    std::optional<NearestSegment> nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < obsWaypoints.size(); ++i) {
        const Waypoint& from = *obsWaypoints[i];
        const Waypoint& to = nextCorner(i);
        const Point3D projection = projectPointOnSegment(p, from, to);
        const double distance = projection.distanceTo(p);
        if (!nearest || distance < nearestDistance) {
            nearest = NearestSegment{&from, &to, projection};
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Picks the meeting nearest b and goes stepBeyond past it in the direction of the walk: from (0,
// 0) to (100, 0) through an edge at x = 10, the result is (20, 0). Null when no edge is met.
Obstacle::WaypointPtr Obstacle::getNearestIntersection(const Point3D& a, const Point3D& b) const {
    bool found = false;
    Point3D best;
    double bestDistance = infinity;
    Point3D meeting;
    for (std::size_t i = 0; i < obsWaypoints.size(); ++i) {
        if (!segmentIntersect(a, b, *obsWaypoints[i], nextCorner(i), meeting)) {
            continue;
        }
        const double distance = meeting.distanceToSquared(b);
        if (distance < bestDistance) {
            best = meeting;
            bestDistance = distance;
            found = true;
        }
    }
    if (!found) {
        return nullptr;
    }
    // A zero length cannot get here: with a and b at one place each edge counts as parallel, so
    // nothing was found.
    const double length = a.distanceTo(b);
    return std::make_shared<Waypoint>(best.x + (b.x - a.x) / length * stepBeyond,
                                      best.y + (b.y - a.y) / length * stepBeyond, best.z, -1);
}

void Obstacle::saveXml(pugi::xml_node parent) const {
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("genre") = "Obstacle";
    item.append_attribute("name") = name ? name->c_str() : "null";
    for (const WaypointPtr& corner : obsWaypoints) {
        GraphXml::appendText(item, "node", platform::ecma::numberToString(corner->id));
    }
}

void Obstacle::addAndSetTo(Point3D& out, const Point3D& a, const Point3D& b) {
    out.set(a.x + b.x, a.y + b.y, a.z + b.z);
}

void Obstacle::substractAndSetTo(Point3D& out, const Point3D& a, const Point3D& b) {
    out.set(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Wraps from the last corner to the first, so corner 3 of four is followed by corner 0. Needs at
// least one corner.
const Obstacle::Waypoint& Obstacle::nextCorner(std::size_t i) const {
    return *obsWaypoints[(i + 1) % obsWaypoints.size()];
}

} // namespace quorvent::standard::graph::freeRoaming
