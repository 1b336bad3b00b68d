/*
 * Checks the numbers behind the isometric view: an angle gives a sine and a cosine coefficient,
 * and two origins place the scene plane and the top view. World points are projected by Point3D,
 * which takes the parameters as an argument, while findDepth goes the other way and turns a scene
 * point lying on the ground into a top view y. Many results are compared bit for bit, so even a
 * reordering of the arithmetic can make a test fail. The origins are shared pointers, so a caller
 * can move one without calling a setter again.
 */
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/tools/math/Point3D.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::iso::scene {
namespace {

using tools::math::Point;
using tools::math::Point3D;

TEST(SceneParameters, StartsEdgeOnWithItsOwnOrigins) {
    const SceneParameters parameters;
    EXPECT_EQ(parameters.getOrthoAngle(), 0);
    EXPECT_EQ(parameters.getOrthoYCoeff(), 0);
    EXPECT_EQ(parameters.getOrthoZCoeff(), 1);
    EXPECT_EQ(parameters.getScale(), 1);
    ASSERT_TRUE(parameters.getTopViewOrigin());
    ASSERT_TRUE(parameters.getOrthoViewOrigin());
    // The origins are equal in value but must be two objects, otherwise moving one view's origin
    // would move the other's.
    EXPECT_NE(parameters.getTopViewOrigin(), parameters.getOrthoViewOrigin());
    EXPECT_TRUE(parameters.getTopViewOrigin()->equals(Point(0, 0)));
    EXPECT_TRUE(parameters.getOrthoViewOrigin()->equals(Point(0, 0)));
}

struct AngleCase {
    double degrees;
    double yCoeff;
    double zCoeff;
};

class SceneParametersAngle : public testing::TestWithParam<AngleCase> {};

// The coefficients are kept as the double arithmetic gives them, without rounding: the sine of 30
// degrees is 0.49999999999999994, not 0.5, and the cosine of 90 degrees is a tiny number, not 0.
TEST_P(SceneParametersAngle, CoefficientsAreTheFloatingPointSineAndCosine) {
    SceneParameters parameters;
    parameters.setOrthoAngle(GetParam().degrees);
    EXPECT_EQ(parameters.getOrthoAngle(), GetParam().degrees);
    EXPECT_EQ(parameters.getOrthoYCoeff(), GetParam().yCoeff);
    EXPECT_EQ(parameters.getOrthoZCoeff(), GetParam().zCoeff);
}

INSTANTIATE_TEST_SUITE_P(Angles, SceneParametersAngle,
                         testing::Values(AngleCase{0, 0, 1}, AngleCase{30, 0.49999999999999994, 0.8660254037844387},
                                         AngleCase{90, 1, 6.123233995736766e-17}));

// Worked projections: world point to scene plane and top view, and the depth under a scene point.
struct ProjectionCase {
    double angle;
    // The first two points are the origins given to the parameters, not expected results.
    Point ortho;
    Point top;
    Point3D world;
    Point scenePlane;
    Point topView;
    // Input for findDepth, chosen separately from the expected scenePlane; in the edge-on case the
    // two have nothing in common.
    Point screen;
    double depth;
};

class SceneParametersProjection : public testing::TestWithParam<ProjectionCase> {};

// The projections are compared within a few units in the last place, the depth exactly.
TEST_P(SceneParametersProjection, ProjectsAndFindsTheDepth) {
    const ProjectionCase& c = GetParam();
    SceneParameters parameters;
    parameters.setOrthoAngle(c.angle);
    parameters.setOrthoViewOrigin(std::make_shared<Point>(c.ortho));
    parameters.setTopViewOrigin(std::make_shared<Point>(c.top));
    const Point scenePlane = c.world.getOrthoCoord(parameters);
    const Point topView = c.world.getTopCoord(parameters);
    EXPECT_DOUBLE_EQ(scenePlane.x, c.scenePlane.x);
    EXPECT_DOUBLE_EQ(scenePlane.y, c.scenePlane.y);
    EXPECT_DOUBLE_EQ(topView.x, c.topView.x);
    EXPECT_DOUBLE_EQ(topView.y, c.topView.y);
    EXPECT_EQ(parameters.findDepth(c.screen.x, c.screen.y), c.depth);
}

// Scene y is the ortho origin's y minus world y times the sine minus height times the cosine. In
// the third case that is 100 - 40 * 0.5 = 80, and the top view y is 50 - 40 = 10. The depth
// inverts it: 50 - (100 - 80) / sine gives 9.999999999999993, just short of 10 because the sine is
// just below 0.5. In the last case a height of 10 lifts the point by 8.66 and leaves the top view
// alone.
INSTANTIATE_TEST_SUITE_P(
    Worked, SceneParametersProjection,
    testing::Values(
        // Edge-on: only the height shows on the scene plane and every depth is the top origin's y.
        ProjectionCase{0, {0, 0}, {0, 0}, {4, 9, 3}, {4, -3}, {4, -9}, {7, 80}, 0},
        // Straight down: the height vanishes (up to the cosine's rounding) and y maps one to one.
        ProjectionCase{90, {10, 200}, {5, 50}, {4, 9, 0}, {14, 191}, {9, 41}, {0, 191}, 41},
        ProjectionCase{30, {0, 100}, {0, 50}, {2, 40, 0}, {2, 80}, {2, 10}, {7, 80}, 9.999999999999993},
        ProjectionCase{30, {0, 100}, {0, 50}, {0, 0, 10}, {0, 100 - 8.660254037844387}, {0, 50}, {0, 100}, 50}));

TEST(SceneParameters, KeepsTheOriginsItIsGiven) {
    SceneParameters parameters;
    const auto top = std::make_shared<Point>(1, 2);
    const auto ortho = std::make_shared<Point>(3, 4);
    parameters.setTopViewOrigin(top);
    parameters.setOrthoViewOrigin(ortho);
    EXPECT_EQ(parameters.getTopViewOrigin(), top);
    EXPECT_EQ(parameters.getOrthoViewOrigin(), ortho);
    // A change through the getter shows in the caller's pointer, so the object is shared and not
    // copied.
    parameters.getOrthoViewOrigin()->x = 50;
    EXPECT_EQ(ortho->x, 50);
}

// A null is ignored and the former origin stays, so code that uses the origins always has one to
// read, as findDepth does here.
TEST(SceneParameters, RefusesANullOrigin) {
    SceneParameters parameters;
    const auto before = parameters.getTopViewOrigin();
    parameters.setTopViewOrigin(nullptr);
    parameters.setOrthoViewOrigin(nullptr);
    EXPECT_EQ(parameters.getTopViewOrigin(), before);
    EXPECT_TRUE(parameters.getOrthoViewOrigin());
    EXPECT_EQ(parameters.findDepth(3, 4), 0);
}

TEST(SceneParameters, ScaleIsStoredOnly) {
    SceneParameters parameters;
    parameters.setScale(2.5);
    EXPECT_EQ(parameters.getScale(), 2.5);
}

TEST(SceneParameters, DepthOfAScreenPoint) {
    SceneParameters parameters;
    parameters.setOrthoAngle(30);
    parameters.setOrthoViewOrigin(std::make_shared<Point>(0, 100));
    parameters.setTopViewOrigin(std::make_shared<Point>(0, 50));
    EXPECT_EQ(parameters.findDepth(7, 80), 9.999999999999993);
    // The x of the scene point plays no part in the depth, however far off it is.
    EXPECT_EQ(parameters.findDepth(-500, 80), 9.999999999999993);
}

// The origin is read when findDepth is called. A value remembered from the time of the setter
// would use y 100 and give about -40 here.
TEST(SceneParameters, DepthFollowsAMovedOrigin) {
    SceneParameters parameters;
    const auto ortho = std::make_shared<Point>(0, 100);
    parameters.setOrthoAngle(30);
    parameters.setOrthoViewOrigin(ortho);
    ortho->y = 80;
    EXPECT_EQ(parameters.findDepth(0, 80), 0);
}

// At angle 0 the sine is 0 and dividing by it would give an infinite depth, so this angle has its
// own answer whatever the point.
TEST(SceneParameters, EdgeOnDepthIsTheTopOriginY) {
    SceneParameters parameters;
    parameters.setTopViewOrigin(std::make_shared<Point>(9, 42));
    EXPECT_EQ(parameters.findDepth(1, 2), 42);
    EXPECT_EQ(parameters.findDepth(-300, 1e6), 42);
}

} // namespace
} // namespace quorvent::iso::scene
