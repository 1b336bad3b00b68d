#include "quorvent/iso/scene/SceneParameters.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::iso::scene {
namespace {

using tools::math::Point;

TEST(SceneParameters, startsEdgeOnWithItsOwnOrigins) {
    const SceneParameters parameters;
    EXPECT_EQ(parameters.getOrthoAngle(), 0);
    EXPECT_EQ(parameters.getOrthoYCoeff(), 0);
    EXPECT_EQ(parameters.getOrthoZCoeff(), 1);
    EXPECT_EQ(parameters.getScale(), 1);
    ASSERT_TRUE(parameters.getTopViewOrigin());
    ASSERT_TRUE(parameters.getOrthoViewOrigin());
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

TEST_P(SceneParametersAngle, coefficientsAreTheFloatingPointSineAndCosine) {
    SceneParameters parameters;
    parameters.setOrthoAngle(GetParam().degrees);
    EXPECT_EQ(parameters.getOrthoAngle(), GetParam().degrees);
    EXPECT_EQ(parameters.getOrthoYCoeff(), GetParam().yCoeff);
    EXPECT_EQ(parameters.getOrthoZCoeff(), GetParam().zCoeff);
}

INSTANTIATE_TEST_SUITE_P(Angles, SceneParametersAngle, testing::Values(
    AngleCase{0, 0, 1},
    AngleCase{30, 0.49999999999999994, 0.8660254037844387},
    AngleCase{90, 1, 6.123233995736766e-17}));

TEST(SceneParameters, keepsTheOriginsItIsGiven) {
    SceneParameters parameters;
    const auto top = std::make_shared<Point>(1, 2);
    const auto ortho = std::make_shared<Point>(3, 4);
    parameters.setTopViewOrigin(top);
    parameters.setOrthoViewOrigin(ortho);
    EXPECT_EQ(parameters.getTopViewOrigin(), top);
    EXPECT_EQ(parameters.getOrthoViewOrigin(), ortho);
    parameters.getOrthoViewOrigin()->x = 50;
    EXPECT_EQ(ortho->x, 50);
}

TEST(SceneParameters, refusesANullOrigin) {
    SceneParameters parameters;
    const auto before = parameters.getTopViewOrigin();
    parameters.setTopViewOrigin(nullptr);
    parameters.setOrthoViewOrigin(nullptr);
    EXPECT_EQ(parameters.getTopViewOrigin(), before);
    EXPECT_TRUE(parameters.getOrthoViewOrigin());
    EXPECT_EQ(parameters.findDepth(3, 4), 0);
}

TEST(SceneParameters, scaleIsStoredOnly) {
    SceneParameters parameters;
    parameters.setScale(2.5);
    EXPECT_EQ(parameters.getScale(), 2.5);
}

TEST(SceneParameters, depthOfAScreenPoint) {
    SceneParameters parameters;
    parameters.setOrthoAngle(30);
    parameters.setOrthoViewOrigin(std::make_shared<Point>(0, 100));
    parameters.setTopViewOrigin(std::make_shared<Point>(0, 50));
    EXPECT_EQ(parameters.findDepth(7, 80), 9.999999999999993);
    EXPECT_EQ(parameters.findDepth(-500, 80), 9.999999999999993);
}

TEST(SceneParameters, depthFollowsAMovedOrigin) {
    SceneParameters parameters;
    const auto ortho = std::make_shared<Point>(0, 100);
    parameters.setOrthoAngle(30);
    parameters.setOrthoViewOrigin(ortho);
    ortho->y = 80;
    EXPECT_EQ(parameters.findDepth(0, 80), 0);
}

TEST(SceneParameters, edgeOnDepthIsTheTopOriginY) {
    SceneParameters parameters;
    parameters.setTopViewOrigin(std::make_shared<Point>(9, 42));
    EXPECT_EQ(parameters.findDepth(1, 2), 42);
    EXPECT_EQ(parameters.findDepth(-300, 1e6), 42);
}

} // namespace
} // namespace quorvent::iso::scene
