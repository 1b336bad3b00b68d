/*
 * Projects 3D points onto the top and side views of a scene, brings them back, and checks the
 * vector arithmetic of Point3D. A view keeps two numbers out of three, so each way back needs the
 * missing coordinate: the height for the top view, the height or the depth for the side view. The
 * fixture shares its origin points with the scene parameters, which lets a test move a view
 * without setting it again.
 */
#include "quorvent/tools/math/Point3D.h"

#include "quorvent/iso/scene/SceneParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace quorvent::tools::math {
namespace {

using iso::scene::SceneParameters;

// The projections go through sines and cosines, so exact comparison would fail on rounding.
void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

void expectPoint3D(const Point3D& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// A tilted scene whose origins are points the test keeps and moves.
class Point3DViews : public testing::Test {
protected:
    Point3DViews() {
        parameters.setTopViewOrigin(topOrigin);
        parameters.setOrthoViewOrigin(orthoOrigin);
        // At 30 degrees the sine is 0.5 and the cosine about 0.866: on the side view a unit of
        // depth counts half and a unit of height 0.866.
        parameters.setOrthoAngle(30);
    }

    // Member initializers run before the constructor body, so both origins exist by the time they
    // are handed to the parameters.
    std::shared_ptr<Point> topOrigin = std::make_shared<Point>(100, 200);
    std::shared_ptr<Point> orthoOrigin = std::make_shared<Point>(400, 300);
    SceneParameters parameters;
};

// Screen y runs against depth: 100 + 10 = 110 and 200 - 20 = 180. The height of 5 leaves no trace
// in the result, so it has to be given again on the way back.
TEST_F(Point3DViews, TopViewRoundTrips) {
    const Point top = Point3D(10, 20, 5).getTopCoord(parameters);
    expectPoint(top, 110, 180);
    Point3D back;
    back.set3DCoordFromTop(parameters, top, 5);
    expectPoint3D(back, 10, 20, 5);
}

TEST_F(Point3DViews, SideViewRoundTripsAtAKnownHeight) {
    const Point ortho = Point3D(10, 20, 0).getOrthoCoord(parameters);
    expectPoint(ortho, 410, 290);
    Point3D back;
    back.set3DCoordWithZ(parameters, ortho, 0);
    expectPoint3D(back, 10, 20, 0);

    // With height the screen y is 300 - (0.5 * 40 + 0.866 * 12), about 269.6.
    const Point raised = Point3D(-6, 40, 12).getOrthoCoord(parameters);
    expectPoint(raised, 394, 300 - (0.5 * 40 + std::cos(std::numbers::pi / 6) * 12));
    back.set3DCoordWithZ(parameters, raised, 12);
    expectPoint3D(back, -6, 40, 12);
}

// Depth 8 accounts for 0.5 * 8 = 4 of the vertical offset; the rest divided by the cosine gives
// back the height of 25.
TEST_F(Point3DViews, SideViewRoundTripsAtAKnownDepth) {
    const Point ortho = Point3D(3, 8, 25).getOrthoCoord(parameters);
    Point3D back;
    back.set3DCoordWithY(parameters, ortho, 8);
    expectPoint3D(back, 3, 8, 25);
}

// The origins are read at each projection, not copied when set: after the move the side view gives
// 400 + 5 + 10 = 415 and 300 - 10 - 10 = 280.
TEST_F(Point3DViews, MovingAnOriginMovesTheProjection) {
    const Point3D p(10, 20, 0);
    topOrigin->set(0, 0);
    orthoOrigin->addValue(5, -10);
    expectPoint(p.getTopCoord(parameters), 10, -20);
    expectPoint(p.getOrthoCoord(parameters), 415, 280);
    Point3D back;
    // Leaving out the height means 0.
    back.set3DCoordWithZ(parameters, Point(415, 280));
    expectPoint3D(back, 10, 20, 0);
}

// The second move puts the point on the side origin, so depth must cancel the height: 0.5 * y +
// 0.866 * 7 = 0 gives y of about -12.12. The third holds that depth and changes only x, since the
// same screen y solves to height 7 again.
TEST_F(Point3DViews, MoveKeepsTheHeldCoordinate) {
    Point3D p(1, 2, 7);
    p.move3DCoordInTop(parameters, Point(150, 150));
    expectPoint3D(p, 50, 50, 7);
    p.move3DCoordInOrthoWithZ(parameters, Point(400, 300));
    expectPoint3D(p, 0, -7 * std::cos(std::numbers::pi / 6) / 0.5, 7);
    p.move3DCoordInOrthoWithY(parameters, Point(410, 300));
    expectPoint3D(p, 10, -7 * std::cos(std::numbers::pi / 6) / 0.5, 7);
}

TEST_F(Point3DViews, ConversionsFillTheOutputEvenWhenItIsAnOrigin) {
    const Point3D p(10, 20, 0);
    // The output is also the origin being read, so its old 100 and 200 must be used before they
    // are overwritten.
    Point& filled = p.getTopCoord(parameters, *topOrigin);
    EXPECT_EQ(&filled, topOrigin.get());
    expectPoint(*topOrigin, 110, 180);
}

// Without settings the origins act as 0,0 and the angle as 0, whose sine is 0. Depth then has no
// effect on the screen and cannot be recovered from it, so solving for it yields 0 instead of a
// division by zero.
TEST(Point3DDefaultViews, EdgeOnViewShowsHeightOnly) {
    const SceneParameters parameters;
    Point3D p(4, 9, 3);
    expectPoint(p.getOrthoCoord(parameters), 4, -3);
    p.set3DCoordWithZ(parameters, Point(12, -50), 2);
    expectPoint3D(p, 12, 0, 2);
    p.set3DCoordWithY(parameters, Point(1, -5), 30);
    expectPoint3D(p, 1, 30, 5);
}

// Looking straight down, the cosine of the angle is practically 0 and height does not show. Depth
// 10 explains the whole offset of 10, so no height is left over.
TEST(Point3DDefaultViews, StraightDownViewLeavesHeightAtZero) {
    SceneParameters parameters;
    parameters.setOrthoAngle(90);
    Point3D p;
    p.set3DCoordWithY(parameters, Point(0, -10), 10);
    EXPECT_NEAR(p.z, 0, 1e-6);
}

TEST(Point3D, WritesItsText) {
    EXPECT_EQ(Point3D(1, -2.5, 0.1 + 0.2).toString(), "(1, -2.5, 0.30000000000000004)");
}

TEST(Point3D, VectorOperations) {
    Point3D p(1, 2, 3);
    // Each call changes p and returns it: (2,3,4), then (2,2,2), then (4,4,4).
    EXPECT_EQ(&p.add(Point3D(1, 1, 1)).subtract(Point3D(0, 1, 2)).mult(2), &p);
    expectPoint3D(p, 4, 4, 4);
    EXPECT_EQ(Point3D(1, 2, 3).dot(Point3D(4, 5, 6)), 32);
    expectPoint3D(Point3D(1, 2, 3).cross(Point3D(4, 5, 6)), -3, 6, -3);
    EXPECT_EQ(Point3D(2, 3, 6).length(), 7);
    EXPECT_EQ(Point3D(2, 3, 6).sqLength(), 49);
    EXPECT_EQ(Point3D(1, 1, 1).distanceToSquared(Point3D(3, 4, 7)), 49);
    EXPECT_EQ(Point3D(1, 1, 1).distanceTo(Point3D(3, 4, 7)), 7);
}

TEST(Point3D, NormalizeScalesToUnitOrLeavesZero) {
    expectPoint3D(Point3D(0, 3, 4).normalize(), 0, 0.6, 0.8);
    expectPoint3D(Point3D(0, 0, 0).normalize(), 0, 0, 0);
}

TEST(Point3D, LerpCloneAndCopy) {
    const Point3D from(0, 10, -4);
    expectPoint3D(from.lerp(Point3D(10, 20, 4), 0.5), 5, 15, 0);
    Point3D out;
    EXPECT_EQ(&from.lerp(Point3D(10, 20, 4), 1, out), &out);
    expectPoint3D(out, 10, 20, 4);
    Point3D cloned;
    EXPECT_EQ(&from.clone(cloned), &cloned);
    expectPoint3D(cloned, 0, 10, -4);
    Point3D copied;
    copied.copy(from);
    expectPoint3D(copied, 0, 10, -4);
}

} // namespace
} // namespace quorvent::tools::math
