#pragma once

#include "quorvent/standard/graph/core/Fwd.h"
#include "quorvent/tools/math/Point3D.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::standard::graph::freeRoaming {

// A closed polygon that walks may not cross; its corners are waypoints of the graph, in order, the last
// joined to the first. All tests work in the ground plane (x and y). They keep their intermediate
// vectors on the stack, so obstacles share nothing and one's clean-up cannot upset another's tests.
class Obstacle {
public:
    using Point3D = tools::math::Point3D;
    using Waypoint = core::Waypoint;
    using WaypointPtr = std::shared_ptr<Waypoint>;

    // The edge of an obstacle nearest to a point, and the point's projection onto it.
    struct NearestSegment {
        const Waypoint* from;
        const Waypoint* to;
        Point3D projection;
    };

    std::vector<WaypointPtr> obsWaypoints;
    std::optional<std::string> name;
    // Only enabled obstacles block walks.
    bool enable = true;

    explicit Obstacle(std::optional<std::string> name = std::nullopt);

    void addWaypoint(WaypointPtr wp);
    // Removes the first occurrence of the very object wp.
    void removeWaypoint(const Waypoint& wp);
    bool hasPoint(const Waypoint& wp) const;
    // Null when i is out of range.
    WaypointPtr getPoint(std::int32_t i) const;
    std::int32_t getPointsCount() const;
    // Removes all corners.
    void deleteWaypoints();
    // To call once the corners are set; until then the box is empty and the obstacle blocks nothing.
    void computeBoundingBox();

    // The bounding box as last computed; empty (min above max) before the first computing.
    const Point3D& getMinAABB() const { return m_MinAABB; }
    const Point3D& getMaxAABB() const { return m_MaxAABB; }
    // Strictly inside the bounding box.
    bool isPointInsideAABB(const Point3D& wp) const;
    // Some corner lies within 0.001 of wp in x and in y.
    bool isOwningPoint(const Point3D& wp) const;
    // Odd count of edges crossed by a ray towards +x; with useBox, only points inside the box count.
    bool isPointInside(const Point3D& wp, bool useBox) const;
    // The even-odd rule with a horizontal ray, computed the classic way.
    bool isInside(const Point3D& wp) const;
    // Whether the segments ab and cd meet; a meeting of the lines within 0.1 of a or b counts.
    bool segmentIntersect(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d) const;
    // The same, leaving the meeting point in `meeting` when they do.
    bool segmentIntersect(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d,
                          Point3D& meeting) const;
    // Whether the segment ab meets the bounding box.
    bool isAABBCrossedBy(const Point3D& a, const Point3D& b) const;
    // Whether a walk from a to b goes through the obstacle; touching its own corners does not count.
    bool isCrossedBy(const Waypoint& a, const Waypoint& b) const;
    // The point of segment ab nearest to p, in 3D.
    static Point3D projectPointOnSegment(const Point3D& p, const Point3D& a, const Point3D& b);
    // The first edge nearest to p (3D); none without corners.
    std::optional<NearestSegment> getNearestSegment(const Point3D& p) const;
    // Where the way from a to b crosses the obstacle's boundary nearest to b, moved 10 further towards b,
    // as a new waypoint; null when the way crosses no edge.
    WaypointPtr getNearestIntersection(const Point3D& a, const Point3D& b) const;

    // Appends an Obstacle item naming the corners by id.
    void saveXml(pugi::xml_node parent) const;

    static void addAndSetTo(Point3D& out, const Point3D& a, const Point3D& b);
    static void substractAndSetTo(Point3D& out, const Point3D& a, const Point3D& b);

private:
    // The corner after corner i: edge i runs from corner i to it, the last edge closing the polygon.
    const Waypoint& nextCorner(std::size_t i) const;

    Point3D m_MinAABB;
    Point3D m_MaxAABB;
};

} // namespace quorvent::standard::graph::freeRoaming
