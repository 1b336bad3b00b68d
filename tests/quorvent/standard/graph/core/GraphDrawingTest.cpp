/*
 * Checks where drawn lines and labels land on the sprite, and in which colours. World points go
 * through the scene's projection and then, when a camera is given, through its shift and zoom. The
 * tests read the result either as the bounds of the sprite or as rendered pixels. The scene is
 * shared by the fixture and must have its angle set before any drawing.
 */
#include "quorvent/standard/graph/core/GraphDrawing.h"

#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/camera/Camera.h"
#include "support/PixelDrawing.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::standard::graph::core {
namespace {

using tools::math::Point3D;

// Seen from straight above: the screen point of (x, y, 0) is (x, -y).
class GraphDrawingTest : public testing::Test {
protected:
    GraphDrawingTest() { scene.setOrthoAngle(90); }

    iso::scene::SceneParameters scene;
};

TEST_F(GraphDrawingTest, WithoutACameraLinesLieAtTheScreenPoints) {
    // Screen y is minus world y, so the line runs from (10, 20) to (50, 20). One pixel of stroke
    // on each side gives x 9, y 19, width 40 + 2 and height 2.
    GraphDrawing drawing(scene, nullptr);
    drawing.line(Point3D(10, -20, 0), Point3D(50, -20, 0), 0x00FF00);

    const auto bounds = drawing.sprite()->getBounds(*drawing.sprite());
    EXPECT_NEAR(bounds.x, 9, 1e-9);
    EXPECT_NEAR(bounds.y, 19, 1e-9);
    EXPECT_NEAR(bounds.width, 42, 1e-9);
    EXPECT_NEAR(bounds.height, 2, 1e-9);
}

TEST_F(GraphDrawingTest, TheCameraShiftsThenScales) {
    camera::Camera camera;
    camera.setZoomScale(2, true);
    camera.setPosition(5, 10, true);
    // The expectations below rest on these exact values, so the test stops here if the camera did
    // not take them.
    ASSERT_EQ(camera.getZoomScale(), 2);
    ASSERT_EQ(camera.getPosition().x, 5);
    ASSERT_EQ(camera.getPosition().y, 10);

    GraphDrawing drawing(scene, &camera);
    // Shift first: (10 - 5) * 2 = 10 and (50 - 5) * 2 = 90, with y (20 - 10) * 2 = 20. Scaling
    // first would start the line at 2 * 10 - 5 = 15.
    drawing.line(Point3D(10, -20, 0), Point3D(50, -20, 0), 0x00FF00);
    drawing.label(Point3D(15, -30, 0), "here");

    // The stroke keeps its thickness: one pixel each side and round caps.
    const auto bounds = drawing.sprite()->graphics().bounds(true);
    EXPECT_NEAR(bounds.x, 9, 1e-9);
    EXPECT_NEAR(bounds.y, 19, 1e-9);
    EXPECT_NEAR(bounds.width, 82, 1e-9);
    ASSERT_EQ(drawing.sprite()->numChildren(), 1);
    const auto* label = dynamic_cast<const platform::text::TextField*>(drawing.sprite()->getChildAt(0).get());
    ASSERT_NE(label, nullptr);
    // The label at screen point (15, 30) becomes (10 * 2, 20 * 2).
    EXPECT_EQ(label->x(), 20);
    EXPECT_EQ(label->y(), 40);
}

TEST_F(GraphDrawingTest, LabelsAreRedAndLinesTakeTheirColour) {
    GraphDrawing drawing(scene, nullptr);
    drawing.line(Point3D(0, -10, 0), Point3D(60, -10, 0), 0x00FF00);
    drawing.line(Point3D(0, -30, 0), Point3D(60, -30, 0), 0xFF00FF);
    drawing.label(Point3D(0, -40, 0), "HHHH");

    // The lines fall on rows 10 and 30 and the text starts at row 40, so each colour is looked for
    // in its own band.
    const auto pixels = testsupport::render(*drawing.sprite(), 100, 70);
    EXPECT_GT(testsupport::countColour(*pixels, 0, 0, 100, 20, 0x00FF00), 0);
    EXPECT_EQ(testsupport::countColour(*pixels, 0, 0, 100, 20, 0xFF00FF), 0);
    EXPECT_GT(testsupport::countColour(*pixels, 0, 20, 100, 40, 0xFF00FF), 0);
    EXPECT_GT(testsupport::countColour(*pixels, 0, 40, 100, 70, 0xFF0000), 0);
}

} // namespace
} // namespace quorvent::standard::graph::core
