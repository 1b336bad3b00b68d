/*
 * Stores an origin and a signed size, and tests points by their distance from the origin on each
 * axis separately.
 */
#include "quorvent/tools/math/Rectangle.h"

#include "platform/ecma/NumberToString.h"

namespace quorvent::tools::math {
namespace {

// The sign of the size picks the side: for size -10, distance -4 is inside and 4 is not. A size of
// 0 accepts only distance 0, and NaN in either argument gives false.
bool withinSpan(double distance, double size) {
    return size >= 0 ? 0 <= distance && distance <= size : size <= distance && distance <= 0;
}

} // namespace

Rectangle::Rectangle(double x, double y, double width, double height) {
    set(x, y, width, height);
}

std::string Rectangle::toString() const {
    using platform::ecma::numberToString;
    return "(" + numberToString(x) + "," + numberToString(y) + " " + numberToString(width) + "x" +
           numberToString(height) + ")";
}

void Rectangle::set(double newX, double newY, double newWidth, double newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

bool Rectangle::equals(const Rectangle& r) const {
    return x == r.x && y == r.y && width == r.width && height == r.height;
}

bool Rectangle::contains(double px, double py) const {
    return withinSpan(px - x, width) && withinSpan(py - y, height);
}

Rectangle Rectangle::clone() const {
    return *this;
}

Rectangle& Rectangle::clone(Rectangle& out) const {
    out.set(x, y, width, height);
    return out;
}

} // namespace quorvent::tools::math
