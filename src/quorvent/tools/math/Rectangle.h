#pragma once

#include <string>

namespace quorvent::tools::math {

// The engine's rectangle. Width and height may be negative: the rectangle then reaches left of or
// above its origin.
class Rectangle {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x, double y, double width, double height);

    // "(x,y widthxheight)" with numbers in the runtime's text form.
    std::string toString() const;
    void set(double x, double y, double width, double height);
    bool equals(const Rectangle& r) const;
    // Both edges count as inside, on either side of the origin for a negative size.
    bool contains(double px, double py) const;
    Rectangle clone() const;
    Rectangle& clone(Rectangle& out) const;
};

} // namespace quorvent::tools::math
