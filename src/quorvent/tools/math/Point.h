#pragma once

#include <string>

namespace quorvent::tools::math {

// The engine's 2D point. Vector operations change the receiver and return it, so calls chain.
class Point {
public:
    static const Point zero;

    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x, double y);

    // "(x,y)" with numbers in the runtime's text form.
    std::string toString() const;
    Point& subtractValue(double dx, double dy);
    Point& subtract(const Point& p);
    double sqLength() const;
    Point& set(double x, double y);
    // Turns the point by `degrees` about the origin, then moves it by `offset`. Sines and cosines below
    // 1e-7 count as 0 so that quarter turns are exact.
    Point& rotate(double degrees);
    Point& rotate(double degrees, const Point& offset);
    // Scales to length 1; a point of length 0 or NaN becomes (0, 0).
    Point& normalize();
    Point& multiply(double factor);
    // The point at t along the way to `target`; the receiver is not changed.
    Point lerp(const Point& target, double t) const;
    Point& lerp(const Point& target, double t, Point& out) const;
    double length() const;
    bool equals(const Point& p) const;
    double dot(double px, double py) const;
    double distanceToSquared(double px, double py) const;
    double distanceTo(double px, double py) const;
    // Angle in degrees between the receiver and `p` (the x axis when absent), negated when the cross
    // product of the receiver with `p` is positive. NaN for a zero-length receiver.
    double degAngleBetween() const;
    double degAngleBetween(const Point& p) const;
    double cross(const Point& p) const;
    void copy(const Point& p);
    Point clone() const;
    Point& clone(Point& out) const;
    Point& addValue(double dx, double dy);
    Point& add(const Point& p);
};

} // namespace quorvent::tools::math
