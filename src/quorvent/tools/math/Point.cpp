/*
 * Does 2D vector arithmetic on two public coordinates, mostly in place. Overloads taking an out
 * point write the result there and return it, so a caller can reuse one object and the receiver
 * stays const. Lengths and distances are roots of their squared forms, which are enough, and
 * cheaper, for comparisons.
 */
#include "quorvent/tools/math/Point.h"

#include "platform/ecma/NumberToString.h"
#include "quorvent/tools/math/MathFunction.h"

#include <cmath>
#include <numbers>

namespace quorvent::tools::math {

const Point Point::zero;

Point::Point(double x, double y) : x(x), y(y) {}

std::string Point::toString() const {
    using platform::ecma::numberToString;
    return "(" + numberToString(x) + "," + numberToString(y) + ")";
}

Point& Point::subtractValue(double dx, double dy) {
    x -= dx;
    y -= dy;
    return *this;
}

// The coordinates are passed on by value, so subtracting a point from itself correctly gives (0,
// 0).
Point& Point::subtract(const Point& p) {
    return subtractValue(p.x, p.y);
}

double Point::sqLength() const {
    return x * x + y * y;
}

Point& Point::set(double newX, double newY) {
    x = newX;
    y = newY;
    return *this;
}

Point& Point::rotate(double degrees) {
    return rotate(degrees, Point());
}

// Both new coordinates are computed before set stores either, so the old x is still there for the
// new y. Turning (1, 0) by 90 degrees with offset (5, 5) gives (5, 6).
Point& Point::rotate(double degrees, const Point& offset) {
    constexpr double negligible = 1e-7;
    const double radians = MathFunction::toRadians(degrees);
    double s = std::sin(radians);
    double c = std::cos(radians);
    if (std::abs(s) < negligible) {
        s = 0;
    }
    if (std::abs(c) < negligible) {
        c = 0;
    }
    return set(offset.x + c * x - s * y, c * y + s * x + offset.y);
}

Point& Point::normalize() {
    const double currentLength = length();
    if (currentLength > 0) {
        return multiply(1 / currentLength);
    }
    return set(0, 0);
}

Point& Point::multiply(double factor) {
    x *= factor;
    y *= factor;
    return *this;
}

Point Point::lerp(const Point& target, double t) const {
    Point out;
    return lerp(target, t, out);
}

// With t 0.25, (0, 0) towards (8, 4) gives (2, 1). t is not clamped, so values outside 0 to 1
// extrapolate.
Point& Point::lerp(const Point& target, double t, Point& out) const {
    return out.set(x + (target.x - x) * t, y + (target.y - y) * t);
}

double Point::length() const {
    return std::sqrt(sqLength());
}

bool Point::equals(const Point& p) const {
    return x == p.x && y == p.y;
}

double Point::dot(double px, double py) const {
    return x * px + y * py;
}

double Point::distanceToSquared(double px, double py) const {
    return (x - px) * (x - px) + (y - py) * (y - py);
}

double Point::distanceTo(double px, double py) const {
    return std::sqrt(distanceToSquared(px, py));
}

double Point::degAngleBetween() const {
    return degAngleBetween(Point(1, 0));
}

// The arc cosine yields only 0 to 180, so the cross product supplies the sign. Against (1, 0), the
// point (0, 1) gives 90 and (0, -1) gives -90.
double Point::degAngleBetween(const Point& p) const {
    const double angle = std::acos(dot(p.x, p.y) / (p.length() * length())) * 180 / std::numbers::pi;
    return cross(p) > 0 ? -angle : angle;
}

double Point::cross(const Point& p) const {
    return x * p.y - y * p.x;
}

void Point::copy(const Point& p) {
    set(p.x, p.y);
}

Point Point::clone() const {
    return *this;
}

Point& Point::clone(Point& out) const {
    return out.set(x, y);
}

Point& Point::addValue(double dx, double dy) {
    x += dx;
    y += dy;
    return *this;
}

Point& Point::add(const Point& p) {
    return addValue(p.x, p.y);
}

} // namespace quorvent::tools::math
