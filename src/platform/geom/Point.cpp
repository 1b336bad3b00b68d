#include "platform/geom/Point.h"

#include <cmath>

namespace platform::geom {

double Point::length() const { return std::hypot(x, y); }

void Point::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

double Point::distance(const Point& a, const Point& b) { return a.subtract(b).length(); }

}  // namespace platform::geom
