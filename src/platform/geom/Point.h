#pragma once

namespace platform::geom {

// The runtime's own 2D point value, distinct from the engine's Point.
class Point {
public:
    double x = 0.0;
    double y = 0.0;

    Point() = default;
    Point(double px, double py) : x(px), y(py) {}

    [[nodiscard]] double length() const;
    [[nodiscard]] Point add(const Point& other) const { return {x + other.x, y + other.y}; }
    [[nodiscard]] Point subtract(const Point& other) const { return {x - other.x, y - other.y}; }
    void offset(double dx, double dy);

    // a when f is 1, b when f is 0, on the line through both in between.
    static Point interpolate(const Point& a, const Point& b, double f);

    bool operator==(const Point&) const = default;
};

} // namespace platform::geom
