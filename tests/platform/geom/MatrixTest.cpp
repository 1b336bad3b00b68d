/*
 * Pins down the order in which affine steps compose, mostly by sending one point through a matrix
 * and comparing within 1e-9. Each step added to a matrix acts after those already in it. The
 * remaining tests cover inversion, translation-free vectors and bounding boxes.
 */
#include "platform/geom/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

void expectPoint(const Point& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

} // namespace

TEST(MatrixTest, ScaleAfterTranslateAlsoScalesTheTranslation) {
    Matrix scaleThenMove;
    scaleThenMove.scale(2, 3);
    scaleThenMove.translate(10, 20);
    expectPoint(scaleThenMove.transformPoint({1, 1}), 12, 23);

    Matrix moveThenScale;
    moveThenScale.translate(10, 20);
    moveThenScale.scale(2, 3);
    // (1, 1) moves to (11, 21) first, and the scale then doubles and triples that.
    expectPoint(moveThenScale.transformPoint({1, 1}), 22, 63);
}

TEST(MatrixTest, ConcatAppliesTheArgumentAfterThis) {
    Matrix m;
    m.rotate(std::numbers::pi / 2);
    Matrix shift(1, 0, 0, 1, 5, 0);
    m.concat(shift);
    // Rotating (1, 0) a quarter turn gives (0, 1); the shift comes after.
    expectPoint(m.transformPoint({1, 0}), 5, 1);
}

TEST(MatrixTest, CreateBoxScalesBeforeRotating) {
    Matrix box;
    box.createBox(2, 3, std::numbers::pi / 2, 7, 8);
    // The local x axis is scaled by 2, then turned onto +y.
    expectPoint(box.transformPoint({1, 0}), 7, 10);
    // (0, 1) is scaled to (0, 3), turned to (-3, 0), then moved by (7, 8).
    expectPoint(box.transformPoint({0, 1}), 4, 8);
}

TEST(MatrixTest, InvertUndoesTheTransform) {
    Matrix m(2, 0.5, -1, 3, 10, -4);
    // invert() works in place, so the original is kept for the forward step.
    Matrix inverse = m;
    ASSERT_TRUE(inverse.invert());
    const Point p = m.transformPoint({3, 7});
    expectPoint(inverse.transformPoint(p), 3, 7);
}

TEST(MatrixTest, SingularMatrixIsNotInvertedAndStaysAsItWas) {
    Matrix flat(0, 0, 0, 1, 4, 5);
    EXPECT_FALSE(flat.invert());
    EXPECT_EQ(flat, Matrix(0, 0, 0, 1, 4, 5));
}

TEST(MatrixTest, DeltaTransformIgnoresTranslation) {
    Matrix m(2, 0, 0, 2, 100, 100);
    expectPoint(m.deltaTransformPoint({1, 2}), 2, 4);
}

TEST(MatrixTest, TransformBoundsOfRotatedSquareIsTheEnclosingBox) {
    Matrix m;
    m.rotate(std::numbers::pi / 4);
    const Rectangle r = m.transformBounds({0, 0, 10, 10});
    // The far corners land at x = -7.07 and 7.07, the opposite one at y = 14.14.
    const double half = 10 * std::sqrt(2.0) / 2;
    EXPECT_NEAR(r.x, -half, 1e-9);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_NEAR(r.width, 2 * half, 1e-9);
    EXPECT_NEAR(r.height, 2 * half, 1e-9);
}
