/*
 * Composes, inverts and applies 2D affine transforms. scale() and rotate() build a small matrix
 * and append it through concat(), so calls take effect in the order they are made. createBox()
 * instead replaces whatever the matrix held.
 */
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace platform::geom {

// The right side is complete before the assignment, so each term reads the old fields. The old
// translation passes through m as well: moving by 5, then scaling by 2, leaves tx = 10.
void Matrix::concat(const Matrix& m) {
    *this = Matrix(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                   tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
}

void Matrix::scale(double sx, double sy) {
    concat(Matrix(sx, 0.0, 0.0, sy, 0.0, 0.0));
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

// A positive angle turns the x axis towards the y axis, which is clockwise when y points down.
void Matrix::rotate(double angle) {
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    concat(Matrix(cs, sn, -sn, cs, 0.0, 0.0));
}

void Matrix::createBox(double scaleX, double scaleY, double rotation, double ptx, double pty) {
    const double cs = std::cos(rotation);
    const double sn = std::sin(rotation);
    *this = Matrix(scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, ptx, pty);
}

// Divides by the determinant, so zero or a non-finite one is refused. Scale 2 with tx = 10 has det
// 4 and inverts to scale 0.5 with tx = -20 / 4 = -5.
bool Matrix::invert() {
    const double det = a * d - b * c;
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    *this = Matrix(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
    return true;
}

Point Matrix::transformPoint(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

// Leaves out the translation, as suits distances and directions.
Point Matrix::deltaTransformPoint(const Point& p) const {
    return {a * p.x + c * p.y, b * p.x + d * p.y};
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
    if (r.isEmpty()) {
        return {};
    }
    const Point corners[] = {transformPoint({r.left(), r.top()}), transformPoint({r.right(), r.top()}),
                             transformPoint({r.left(), r.bottom()}), transformPoint({r.right(), r.bottom()})};
    // Starts from a real corner, not from 0, which would stretch the box to the origin.
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace platform::geom
