#pragma once

#include "quorvent/tools/math/Fwd.h"
#include "quorvent/tools/math/Point.h"

#include <string>

namespace quorvent::tools::math {

// The engine's 3D scene point: x across the scene, y into it, z the height above the ground. Holds the
// isometric conversions, by a scene's projection, to and from its top view and side ("ortho") view.
class Point3D {
public:
    double x = 0;
    double y = 0;
    double z = 0;

    Point3D() = default;
    Point3D(double x, double y, double z);

    // "(x, y, z)" with numbers in the runtime's text form.
    std::string toString() const;
    Point3D& subtract(const Point3D& p);
    double sqLength() const;
    // From a side-view point at a known height; y is 0 when the view is edge-on (Y coefficient 0).
    Point3D& set3DCoordWithZ(const Projection& projection, const Point& ortho, double z = 0);
    // From a side-view point at a known depth; z is 0 when the view is straight down (Z coefficient 0).
    Point3D& set3DCoordWithY(const Projection& projection, const Point& ortho, double y = 0);
    // From a top-view point at a known height.
    Point3D& set3DCoordFromTop(const Projection& projection, const Point& top, double z = 0);
    void set(double x, double y, double z);
    // Scales to length 1; a point of length 0 stays as it is.
    Point3D& normalize();
    Point3D& mult(double factor);
    Point3D& move3DCoordInTop(const Projection& projection, const Point& top);
    Point3D& move3DCoordInOrthoWithZ(const Projection& projection, const Point& ortho);
    Point3D& move3DCoordInOrthoWithY(const Projection& projection, const Point& ortho);
    // The point at t along the way to `target`; the receiver is not changed.
    Point3D lerp(const Point3D& target, double t) const;
    Point3D& lerp(const Point3D& target, double t, Point3D& out) const;
    double length() const;
    Point getTopCoord(const Projection& projection) const;
    Point& getTopCoord(const Projection& projection, Point& out) const;
    Point getOrthoCoord(const Projection& projection) const;
    Point& getOrthoCoord(const Projection& projection, Point& out) const;
    double dot(const Point3D& p) const;
    double distanceToSquared(const Point3D& p) const;
    double distanceTo(const Point3D& p) const;
    Point3D cross(const Point3D& p) const;
    void copy(const Point3D& p);
    Point3D clone() const;
    Point3D& clone(Point3D& out) const;
    Point3D& add(const Point3D& p);
};

} // namespace quorvent::tools::math
