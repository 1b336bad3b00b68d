#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform::geom {

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
// Operations append to the transform: m.scale(...) then m.translate(...) scales first, then moves by
// unscaled amounts; concat(n) gives "this, then n".
class Matrix {
public:
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    Matrix() = default;
    Matrix(double pa, double pb, double pc, double pd, double ptx, double pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    void identity() { *this = Matrix(); }
    void concat(const Matrix& then);
    // Scales the whole transform, translation included.
    void scale(double sx, double sy);
    void translate(double dx, double dy);
    // Angle in radians.
    void rotate(double angle);
    // Scale, then rotation (radians), then translation: the transform of a display object.
    void createBox(double scaleX, double scaleY, double rotation = 0.0, double ptx = 0.0, double pty = 0.0);
    // Returns false and leaves the matrix unchanged when it cannot be inverted.
    bool invert();

    [[nodiscard]] Point transformPoint(const Point& p) const;
    [[nodiscard]] Point deltaTransformPoint(const Point& p) const;
    // Axis-aligned box around the transformed corners of r; an empty r stays empty.
    [[nodiscard]] Rectangle transformBounds(const Rectangle& r) const;

    [[nodiscard]] bool isIdentity() const { return *this == Matrix(); }

    bool operator==(const Matrix&) const = default;
};

} // namespace platform::geom
