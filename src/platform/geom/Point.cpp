/*
 * Holds the point operations that are not inline in the header.
 */
#include "platform/geom/Point.h"

#include <cmath>

namespace platform::geom {

double Point::length() const {
    return std::hypot(x, y);
}

void Point::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

// f is not limited: 2 lands beyond a, as far as b is before it.
Point Point::interpolate(const Point& a, const Point& b, double f) {
    return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
}

} // namespace platform::geom
