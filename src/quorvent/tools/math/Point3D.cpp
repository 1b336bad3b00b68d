/*
 * Converts scene points to and from the two views of a Projection, and does 3D vector arithmetic.
 * In both views x is just shifted by the view's origin, and y is subtracted from it because scene
 * y and z grow as view y falls. A side-view point mixes depth and height in one number, so going
 * back needs one of them given: the set functions take it as an argument, the move functions keep
 * the receiver's own.
 */
#include "quorvent/tools/math/Point3D.h"

#include "platform/ecma/NumberToString.h"
#include "quorvent/tools/math/Projection.h"

#include <cmath>

namespace quorvent::tools::math {

Point3D::Point3D(double x, double y, double z) : x(x), y(y), z(z) {}

std::string Point3D::toString() const {
    using platform::ecma::numberToString;
    return "(" + numberToString(x) + ", " + numberToString(y) + ", " + numberToString(z) + ")";
}

Point3D& Point3D::subtract(const Point3D& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
}

double Point3D::sqLength() const {
    return x * x + y * y + z * z;
}

Point3D& Point3D::set3DCoordWithZ(const Projection& projection, const Point& ortho, double newZ) {
    // The pointer needs no null test: Projection creates its origins itself and refuses null
    // replacements.
    const Point& origin = *projection.getOrthoViewOrigin();
    const double yCoeff = projection.getOrthoYCoeff();
    // Solves getOrthoCoord's formula for y. With origin (100, 200), coefficients 0.5 and 0.866 and
    // height 0, the view point (110, 190) gives x 10 and y 10 / 0.5 = 20.
    const double newY = yCoeff == 0 ? 0 : ((origin.y - ortho.y) - projection.getOrthoZCoeff() * newZ) / yCoeff;
    set(ortho.x - origin.x, newY, newZ);
    return *this;
}

Point3D& Point3D::set3DCoordWithY(const Projection& projection, const Point& ortho, double newY) {
    const Point& origin = *projection.getOrthoViewOrigin();
    const double zCoeff = projection.getOrthoZCoeff();
    // The same equation solved for z, with the depth's share of the view y taken off before
    // dividing.
    const double newZ = zCoeff == 0 ? 0 : ((origin.y - ortho.y) - projection.getOrthoYCoeff() * newY) / zCoeff;
    set(ortho.x - origin.x, newY, newZ);
    return *this;
}

Point3D& Point3D::set3DCoordFromTop(const Projection& projection, const Point& top, double newZ) {
    const Point& origin = *projection.getTopViewOrigin();
    set(top.x - origin.x, origin.y - top.y, newZ);
    return *this;
}

void Point3D::set(double newX, double newY, double newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

// Unlike Point::normalize, which turns a NaN length into (0, 0), this lets NaN spread to the
// coordinates.
Point3D& Point3D::normalize() {
    const double currentLength = length();
    // NaN passes on purpose: the point then turns NaN instead of silently keeping its value.
    if (!(currentLength <= 0)) {
        mult(1 / currentLength);
    }
    return *this;
}

Point3D& Point3D::mult(double factor) {
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

// The current z goes in by value as the known height, so only x and y change.
Point3D& Point3D::move3DCoordInTop(const Projection& projection, const Point& top) {
    return set3DCoordFromTop(projection, top, z);
}

Point3D& Point3D::move3DCoordInOrthoWithZ(const Projection& projection, const Point& ortho) {
    return set3DCoordWithZ(projection, ortho, z);
}

Point3D& Point3D::move3DCoordInOrthoWithY(const Projection& projection, const Point& ortho) {
    return set3DCoordWithY(projection, ortho, y);
}

Point3D Point3D::lerp(const Point3D& target, double t) const {
    Point3D out;
    return lerp(target, t, out);
}

// Every coordinate is computed before out is written, so out may be the receiver or the target.
Point3D& Point3D::lerp(const Point3D& target, double t, Point3D& out) const {
    out.set(x + (target.x - x) * t, y + (target.y - y) * t, z + (target.z - z) * t);
    return out;
}

double Point3D::length() const {
    return std::sqrt(sqLength());
}

Point Point3D::getTopCoord(const Projection& projection) const {
    Point out;
    return getTopCoord(projection, out);
}

Point& Point3D::getTopCoord(const Projection& projection, Point& out) const {
    const Point& origin = *projection.getTopViewOrigin();
    return out.set(origin.x + x, origin.y - y);
}

Point Point3D::getOrthoCoord(const Projection& projection) const {
    Point out;
    return getOrthoCoord(projection, out);
}

Point& Point3D::getOrthoCoord(const Projection& projection, Point& out) const {
    const Point& origin = *projection.getOrthoViewOrigin();
    return out.set(origin.x + x, origin.y - (projection.getOrthoYCoeff() * y + projection.getOrthoZCoeff() * z));
}

double Point3D::dot(const Point3D& p) const {
    return (x * p.x + y * p.y) + z * p.z;
}

double Point3D::distanceToSquared(const Point3D& p) const {
    return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) + (z - p.z) * (z - p.z);
}

double Point3D::distanceTo(const Point3D& p) const {
    return std::sqrt(distanceToSquared(p));
}

// The result is a new point and the receiver is unchanged, unlike add and subtract. The order
// matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them flips the sign.
Point3D Point3D::cross(const Point3D& p) const {
    return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x};
}

void Point3D::copy(const Point3D& p) {
    set(p.x, p.y, p.z);
}

Point3D Point3D::clone() const {
    return *this;
}

Point3D& Point3D::clone(Point3D& out) const {
    out.copy(*this);
    return out;
}

Point3D& Point3D::add(const Point3D& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
}

} // namespace quorvent::tools::math
