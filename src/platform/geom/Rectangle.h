#pragma once

#include "platform/geom/Point.h"

namespace platform::geom {

// The runtime's own rectangle value (x, y, width, height), distinct from the engine's Rectangle.
class Rectangle {
public:
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    Rectangle() = default;
    Rectangle(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    [[nodiscard]] double left() const { return x; }
    [[nodiscard]] double top() const { return y; }
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }

    // Empty when it covers no area (a zero or negative side, or NaN).
    [[nodiscard]] bool isEmpty() const;
    void setEmpty();

    // Half-open: the left and top edges are inside, the right and bottom ones are not.
    [[nodiscard]] bool contains(double px, double py) const;
    [[nodiscard]] bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    [[nodiscard]] bool containsRect(const Rectangle& r) const;

    [[nodiscard]] bool intersects(const Rectangle& r) const;
    // The overlap, or an empty (0, 0, 0, 0) rectangle when there is none.
    [[nodiscard]] Rectangle intersection(const Rectangle& r) const;
    // The smallest rectangle holding both; an empty operand is ignored.
    [[nodiscard]] Rectangle unionWith(const Rectangle& r) const;

    void offset(double dx, double dy);
    void inflate(double dx, double dy);
    // The smallest rectangle on whole pixels that holds this one.
    [[nodiscard]] Rectangle pixelBounds() const;

    bool operator==(const Rectangle&) const = default;
};

} // namespace platform::geom
