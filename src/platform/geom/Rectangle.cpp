/*
 * Geometry on a rectangle stored as origin and size, with the right and bottom edges derived as
 * sums. Emptiness is the shared test: intersects asks whether the intersection is empty, while
 * containsRect and unionWith check for it before comparing edges.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>
#include <cmath>

namespace platform::geom {

bool Rectangle::isEmpty() const {
    // Written as negated comparisons because NaN > 0.0 is false, so a NaN side counts as empty.
    return !(width > 0.0) || !(height > 0.0);
}

void Rectangle::setEmpty() {
    *this = Rectangle();
}

bool Rectangle::contains(double px, double py) const {
    return px >= x && px < right() && py >= y && py < bottom();
}

bool Rectangle::containsRect(const Rectangle& r) const {
    return !r.isEmpty() && !isEmpty() && r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const {
    return !intersection(r).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
    const double l = std::max(x, r.x);
    const double t = std::max(y, r.y);
    const double rr = std::min(right(), r.right());
    const double b = std::min(bottom(), r.bottom());
    // Rectangles that merely touch have rr equal to l, or b equal to t, and do not overlap.
    if (!(rr > l) || !(b > t)) {
        return {};
    }
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    if (isEmpty()) {
        return r.isEmpty() ? Rectangle() : r;
    }
    if (r.isEmpty()) {
        return *this;
    }
    const double l = std::min(x, r.x);
    const double t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

void Rectangle::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

Rectangle Rectangle::pixelBounds() const {
    const double left = std::floor(x);
    const double top = std::floor(y);
    // Sizes come from the rounded edges: x 0.5 with width 1 ends at 1.5, which gives left 0 and
    // width 2.
    return {left, top, std::ceil(right()) - left, std::ceil(bottom()) - top};
}

void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    y -= dy;
    width += 2.0 * dx;
    height += 2.0 * dy;
}

} // namespace platform::geom
