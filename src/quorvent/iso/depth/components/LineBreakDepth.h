#pragma once

#include "quorvent/tools/math/Point.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace quorvent::iso::depth::components {

// The depth line of a piece of scenery: a polyline of depth points in the entity's own coordinates, kept
// sorted by x, and the same points in scene coordinates (x × scaleX + x coordinate, y × scaleY + depth).
// A character whose foot is farther than the line at its x stands behind the scenery. World points come
// from the Point pool; local points are the caller's objects. Changes under 0.001 are ignored.
class LineBreakDepth {
public:
    using PointPtr = std::shared_ptr<tools::math::Point>;

    // Whether the line follows the horizontal scale of the entity's display every frame.
    bool dynamicLine = true;

    virtual ~LineBreakDepth() = default;

    virtual void updateWorldDepthPointY(const tools::math::Point& local, tools::math::Point& world);
    virtual void updateWorldDepthPointX(const tools::math::Point& local, tools::math::Point& world);
    virtual void updateWorldDepthPoint(const tools::math::Point& local, tools::math::Point& world);
    // Recomputes every world point and widens the bounds to them; the bounds never shrink here.
    virtual void updateAllWorldDepthPoints();
    // The difference of the x coordinates truncated to an integer: points less than one apart compare equal.
    [[nodiscard]] static std::int32_t sortPointX(const tools::math::Point& a, const tools::math::Point& b);
    // Moves every local point so that the first is at that x; world points are left as they are.
    virtual void setXoffset(double offset);
    // Stretches the local points from the first one; false with fewer than 2 points or a width of 0.
    virtual bool setWidth(double width);
    virtual bool setScale(double scaleX, double scaleY);
    // Replaces the points; false, changing nothing, with fewer than 2.
    virtual bool setDepthPoints(const std::vector<PointPtr>& points);
    virtual bool setDepth(double depth);
    // The point object itself; the bounds are not recomputed.
    virtual void removeDepthPoint(const PointPtr& point);
    // Back to the state of a new line, for the pool.
    virtual void release();
    // Whether a foot at (point.x, point.y = its depth) is farther than the line at that x; the line moves to
    // xCoordinate first. The points are walked in ascending world x, mirrored lines included. Nothing is
    // behind a line without points.
    virtual bool isBehind(const tools::math::Point& point, double xCoordinate);
    virtual LineBreakDepth& init(const std::vector<PointPtr>& points, double x, double depth, double scaleX,
                                 double scaleY);
    [[nodiscard]] double getXOffset() const { return m_xOffset; }
    [[nodiscard]] double getXCoord() const { return m_xCoordinate; }
    [[nodiscard]] const std::vector<PointPtr>& getWorldDepthPoints() const { return m_worldDepthPoints; }
    [[nodiscard]] double getWidth() const { return m_width; }
    [[nodiscard]] double getScaleY() const { return m_scaleY; }
    [[nodiscard]] double getScaleX() const { return m_scaleX; }
    [[nodiscard]] double getRealWidth() const { return m_width * m_scaleX; }
    [[nodiscard]] const std::vector<PointPtr>& getDepthPoints() const { return m_depthPoints; }
    [[nodiscard]] double getDepth() const { return m_depth; }
    [[nodiscard]] double getWorldMinDepth() const { return m_worldMinDepth; }
    [[nodiscard]] double getWorldMaxDepth() const { return m_worldMaxDepth; }
    // Gives the world points back to the pool and empties both lists.
    virtual void clearPoints();
    // Inserted after the points of equal or smaller x.
    virtual void addDepthPoint(const PointPtr& point);

private:
    void widenBounds(double y);
    void resetBounds();
    // A line without points spans its depth only.
    void boundsOfEmptyLine();

    std::vector<PointPtr> m_worldDepthPoints;
    std::vector<PointPtr> m_depthPoints;
    double m_xOffset = 0;
    double m_xCoordinate = 0;
    double m_worldMinDepth = std::numeric_limits<double>::quiet_NaN();
    double m_worldMaxDepth = std::numeric_limits<double>::quiet_NaN();
    double m_width = -1;
    double m_scaleY = 1;
    double m_scaleX = 1;
    double m_depth = 0;
};

} // namespace quorvent::iso::depth::components
