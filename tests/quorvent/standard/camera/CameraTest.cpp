/*
 * Checks a camera that keeps a current centre and zoom, a target for each, and a view rectangle
 * worked out from the centre, the size and the zoom. Requests either apply at once or set a
 * target, which onFrame approaches by the movement and zoom modes, using the time since the last
 * frame. Tests therefore set a size, start the clock with firstFrame, make a request, advance the
 * virtual clock and run a frame. A second fixture adds a stage for keys, the wheel and resizing.
 * Coordinates are in the space of the scene, so a higher zoom gives a smaller view.
 */
#include "quorvent/standard/camera/Camera.h"

#include "platform/MainLoop.h"
#include "platform/app/PointerInput.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "quorvent/standard/components/Position2d.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace quorvent::standard::camera {
namespace {

using platform::events::KeyboardEvent;
using platform::geom::Point;

void expectPoint(const Point& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

class CameraTest : public ::testing::Test {
protected:
    // An 800 × 600 view centred on (400, 300), its clock started.
    void start() {
        // The size has to come first, because firstFrame centres a view that has not been placed
        // by half its size, here at (400, 300).
        camera.setSize(800, 600);
        camera.firstFrame();
    }

    void frame(double seconds) {
        // The virtual clock counts in milliseconds, while the tests give frames in seconds.
        clock->advance(seconds * 1000);
        camera.onFrame();
    }

    testsupport::ScopedVirtualClock clock{0};
    Camera camera;
};

TEST_F(CameraTest, ANewCameraHasItsDefaults) {
    EXPECT_EQ(camera.getZoomScale(), 1);
    EXPECT_EQ(camera.getZoomMin(), 0.1);
    EXPECT_EQ(camera.getZoomMax(), 2);
    EXPECT_EQ(camera.getMovementMode(), MovementMode::fixDistance);
    EXPECT_EQ(camera.getZoomMode(), ZoomMode::fixZoom);
    EXPECT_FALSE(camera.useLimits());
    EXPECT_EQ(camera.textureRenderScale, 1);
    EXPECT_FALSE(camera.culling);
    EXPECT_EQ(camera.getInfos(),
              "current X : 0, current Y : 0, target X : 0, target Y : 0, center X : 0, center Y : 0");
}

TEST_F(CameraTest, ModesNameThemselves) {
    EXPECT_EQ(MovementMode::percentMode.toString(), "percentMode");
    EXPECT_EQ(MovementMode::instant.index(), 3);
    EXPECT_EQ(ZoomMode::stepZoom.toString(), "stepZoom");
    EXPECT_EQ(ZoomMode::instantZoom.index(), 3);
}

TEST_F(CameraTest, FirstFrameCentresAnUnplacedViewAndStartsTheClock) {
    start();
    expectPoint(camera.getCenter(), 400, 300);
    expectPoint(camera.getPosition(), 0, 0);
    expectPoint(camera.getRightBottom(), 800, 600);
}

TEST_F(CameraTest, WithoutAStartedClockTheFirstFrameCountsAsOneSecond) {
    // At 50 percent a second, the distance of 100 gives a move of 50, since a frame without a
    // started clock counts as one whole second.
    camera.setMovementBehaviour(MovementMode::percentMode, 50);
    camera.centerOn(100, 0, false);
    camera.onFrame();
    expectPoint(camera.getCenter(), 50, 0);
}

TEST_F(CameraTest, AfterFirstFrameTheStepUsesTheRealTimeSinceIt) {
    start();
    camera.setMovementBehaviour(MovementMode::percentMode, 50);
    camera.centerOn(500, 300, false);
    // The distance is 100, so 50 percent a second over 0.2 s moves the centre by 10. Had the frame
    // counted as a full second, the centre would be at 450.
    frame(0.2);
    expectPoint(camera.getCenter(), 410, 300);
}

TEST_F(CameraTest, ATargetWithinATenthOfAPixelIsNeverReached) {
    start();
    camera.setMovementBehaviour(MovementMode::instant, 0);
    // The target is 0.0625 away, less than a tenth, so even the instant mode leaves the centre
    // where it is.
    camera.centerOn(400.0625, 300, false);
    frame(1);
    expectPoint(camera.getCenter(), 400, 300);
}

// A target at some distance to the right and the move expected from one frame of 0.5 s at zoom 2.
// The step of 3.75 corresponds to a speed of 15 a second: 15 × 0.5 / 2. A target only 2 away is
// left alone, as a full step would pass it, while one exactly a step away is reached.
struct FixDistanceCase {
    const char* name;
    double targetDistance;
    double expectedMove;
};

class CameraFixDistance : public CameraTest, public ::testing::WithParamInterface<FixDistanceCase> {};

TEST_P(CameraFixDistance, MovesByTheSpeedOverTheZoomAndNeverByLessThanAStep) {
    start();
    camera.setZoomScale(2, true);
    const Point center = camera.getCenter();
    camera.centerOn(center.x + GetParam().targetDistance, center.y, false);
    frame(0.5);
    expectPoint(camera.getCenter(), center.x + GetParam().expectedMove, center.y);
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraFixDistance,
                         ::testing::Values(FixDistanceCase{"far", 100, 3.75}, FixDistanceCase{"nearerThanAStep", 2, 0},
                                           FixDistanceCase{"exactlyOneStep", 3.75, 3.75}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, StepDistanceReachesTheTargetInTheGivenTime) {
    start();
    // The 2 is a duration in seconds. The distance of 200 is spread over it, which gives 100 a
    // second.
    camera.setMovementBehaviour(MovementMode::stepDistance, 2);
    camera.centerOn(600, 300, false);
    frame(1);
    expectPoint(camera.getCenter(), 500, 300);
    frame(1);
    expectPoint(camera.getCenter(), 600, 300);
}

TEST_F(CameraTest, StepDistanceOvershootsOnALongFrameThenLands) {
    start();
    camera.setMovementBehaviour(MovementMode::stepDistance, 2);
    camera.centerOn(600, 300, false);
    // Three seconds at 100 a second carry the centre 300 on, past the target at 600. The next
    // frame puts it on the target, though 0.1 s at that speed would cover only 10.
    frame(3);
    expectPoint(camera.getCenter(), 700, 300);
    frame(0.1);
    expectPoint(camera.getCenter(), 600, 300);
}

TEST_F(CameraTest, InstantMovementJumpsToTheTarget) {
    start();
    camera.setMovementBehaviour(MovementMode::instant, 0);
    camera.centerOn(1000, -50, false);
    frame(0.01);
    expectPoint(camera.getCenter(), 1000, -50);
    // The corner is the centre less half the view: 1000 - 400 and -50 - 300.
    expectPoint(camera.getPosition(), 600, -350);
}

TEST_F(CameraTest, ANonInstantSetPositionAloneDoesNotMoveTheView) {
    start();
    camera.setMovementBehaviour(MovementMode::instant, 0);
    // Even with instant movement a frame does not carry out this request; only the call with
    // `true` moves the view. The centre then follows the corner: 100 + 400 and 100 + 300.
    camera.setPosition(100, 100, false);
    frame(1);
    expectPoint(camera.getPosition(), 0, 0);
    camera.setPosition(100, 100, true);
    expectPoint(camera.getPosition(), 100, 100);
    expectPoint(camera.getCenter(), 500, 400);
    expectPoint(camera.getRightBottom(), 900, 700);
}

TEST_F(CameraTest, FixZoomSnapsWhenCloseAndCallsBackOnce) {
    start();
    int calls = 0;
    camera.setZoomBehaviour(ZoomMode::fixZoom, 0.05, [&] { ++calls; });
    // The target is 0.003 away, less than the 0.05 the zoom can change in this second, so the zoom
    // takes the exact value. The second frame finds nothing left to do and must not call back
    // again.
    camera.setZoomScale(1.003, false);
    frame(1);
    EXPECT_EQ(camera.getZoomScale(), 1.003);
    frame(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraTest, FixZoomMovesAtItsSpeedAndStopsOnATargetItPasses) {
    start();
    int calls = 0;
    camera.setZoomBehaviour(ZoomMode::fixZoom, 0.05, [&] { ++calls; });
    camera.setZoomScale(1.5, false);
    frame(1);
    EXPECT_DOUBLE_EQ(camera.getZoomScale(), 1.05);
    EXPECT_EQ(calls, 0);

    // From 1.05 a full step would reach 1.1 and pass the target. The zoom stops on exactly 1.08,
    // and only now is the callback due.
    camera.setZoomScale(1.08, false);
    frame(1);
    EXPECT_EQ(camera.getZoomScale(), 1.08);
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraTest, PercentZoomAddsAMinimumChangeTowardTheTarget) {
    start();
    camera.setZoomBehaviour(ZoomMode::percentZoom, 100);
    camera.setZoomScale(2, false);
    // The difference of 1 at 100 percent a second gives 0.1 for this frame, and the minimum change
    // adds 0.005, hence 1.105. Zooming out, the minimum points the other way: 1 - 0.5 × 0.1 -
    // 0.005 = 0.945.
    frame(0.1);
    EXPECT_DOUBLE_EQ(camera.getZoomScale(), 1.105);

    Camera other;
    other.setZoomBehaviour(ZoomMode::percentZoom, 100);
    other.setSize(800, 600);
    other.firstFrame();
    other.setZoomScale(0.5, false);
    clock->advance(100);
    other.onFrame();
    EXPECT_DOUBLE_EQ(other.getZoomScale(), 0.945);
}

TEST_F(CameraTest, StepZoomArrivesWithinItsTime) {
    start();
    // The change of 1 is spread over 2 seconds, so each second adds 0.5.
    camera.setZoomBehaviour(ZoomMode::stepZoom, 2);
    camera.setZoomScale(2, false);
    frame(1);
    EXPECT_DOUBLE_EQ(camera.getZoomScale(), 1.5);
    frame(1);
    EXPECT_DOUBLE_EQ(camera.getZoomScale(), 2);
}

TEST_F(CameraTest, TheViewFollowsTheZoomAroundTheCentre) {
    start();
    camera.setZoomBehaviour(ZoomMode::instantZoom, 0);
    // At zoom 2 the 800 × 600 view covers only 400 × 300 of the scene, so its corner lies 200 and
    // 150 from the centre.
    camera.setZoomScale(2, false);
    frame(0.1);
    expectPoint(camera.getCenter(), 400, 300);
    expectPoint(camera.getPosition(), 200, 150);
    expectPoint(camera.getRightBottom(), 600, 450);
}

TEST_F(CameraTest, RequestedZoomsAreClampedToTheLimitsInForce) {
    camera.setZoomScale(5, false);
    EXPECT_EQ(camera.getTargetZoomScale(), 2);
    // Wider limits do not bring back the 5 asked for earlier: the target was cut to 2 when it was
    // set, and that is what is kept.
    camera.setZoomScaleLimits(0.5, 4);
    EXPECT_EQ(camera.getTargetZoomScale(), 2);
    EXPECT_EQ(camera.getZoomMax(), 4);
}

TEST_F(CameraTest, ModifyZoomScaleIsRelativeToTheCurrentZoom) {
    start();
    camera.setZoomBehaviour(ZoomMode::fixZoom, 0.2);
    camera.setZoomScale(2, false);
    frame(1);
    EXPECT_DOUBLE_EQ(camera.getZoomScale(), 1.2);
    // Counts from the current 1.2 and not from the target of 2, so the new target is 1.3 and the
    // earlier request is replaced.
    camera.modifyZoomScale(0.1);
    EXPECT_DOUBLE_EQ(camera.getTargetZoomScale(), 1.3);
}

TEST_F(CameraTest, LimitsKeepTheViewInside) {
    camera.setSize(800, 600);
    camera.setLimit(0, 0, 1000, 800);
    // The first flag switches the limits on; setLimit alone only stores them. With an 800 × 600
    // view inside 1000 × 800, the centre can lie from 400 to 600 across and from 300 to 500 down.
    camera.setCameraBehaviour(true, false);
    camera.centerOn(100, 100, true);
    expectPoint(camera.getCenter(), 400, 300);
    expectPoint(camera.getPosition(), 0, 0);
    camera.centerOn(990, 790, true);
    expectPoint(camera.getCenter(), 600, 500);
    expectPoint(camera.getTargetCenter(), 600, 500);

    // At zoom 0.5 the view covers 1600 × 1200, more than the limits hold, so it is set against
    // their top left corner.
    camera.setZoomScale(0.5, true);
    camera.centerOn(500, 400, true);
    expectPoint(camera.getPosition(), 0, 0);
}

TEST_F(CameraTest, AViewLargerThanTheLimitsKeepsToTheirTopLeftWhereverItIsAsked) {
    camera.setSize(800, 600);
    camera.setLimit(0, 0, 1000, 800);
    camera.setCameraBehaviour(true, false);
    camera.setZoomScale(0.5, true);
    camera.setMovementBehaviour(MovementMode::instant, 0);
    camera.centerOn(900, 700, true);
    expectPoint(camera.getPosition(), 0, 0);
    // The centre is worked out from the pinned corner, half of 1600 × 1200, and not from the point
    // asked for.
    expectPoint(camera.getCenter(), 800, 600);
    camera.setPosition(150, 20, true);
    expectPoint(camera.getPosition(), 0, 0);
    camera.onFrame();
    expectPoint(camera.getPosition(), 0, 0);
}

TEST_F(CameraTest, LimitsAreAppliedToTheViewEveryFrame) {
    start();
    camera.setMovementBehaviour(MovementMode::instant, 0);
    // The target is set before the limits are switched on, so it is not clamped. The frame brings
    // the centre to it, and only the view is pushed back, from a corner at (-300, -200) to (0, 0).
    // Centre and view rectangle can therefore disagree.
    camera.centerOn(100, 100, false);
    camera.setLimit(0, 0, 1000, 800);
    camera.setCameraBehaviour(true, false);
    frame(0.1);
    expectPoint(camera.getCenter(), 100, 100);
    expectPoint(camera.getPosition(), 0, 0);
}

TEST_F(CameraTest, IsOutsideLimitsTellsWhetherAViewWouldLeaveThem) {
    camera.setSize(800, 600);
    camera.setLimit(0, 0, 1000, 800);
    // While limits are not in use, no position counts as outside.
    EXPECT_FALSE(camera.isOutsideLimits(-500, -500));
    camera.setCameraBehaviour(true, false);
    EXPECT_TRUE(camera.isOutsideLimits(-1, 0));
    // The arguments are the top left corner. A view 800 wide inside 1000 leaves it 0 to 200, so
    // 200 is still inside and 201 is not.
    EXPECT_TRUE(camera.isOutsideLimits(201, 0));
    EXPECT_TRUE(camera.isOutsideLimits(0, 201));
    EXPECT_FALSE(camera.isOutsideLimits(200, 200));
}

TEST_F(CameraTest, APointOnTheBorderOfTheViewIsInside) {
    start();
    EXPECT_FALSE(camera.isPointOutsideView(Point(0, 0)));
    EXPECT_FALSE(camera.isPointOutsideView(Point(800, 600)));
    EXPECT_TRUE(camera.isPointOutsideView(Point(800.5, 300)));
    EXPECT_TRUE(camera.isPointOutsideView(Point(400, -0.5)));
}

TEST_F(CameraTest, FocusChangesNothingAndTheViewIsNeverOutside) {
    start();
    camera.centerOn(5000, -5000, false);
    const std::string before = camera.getInfos();
    camera.focus(10, 20, 30, 40);
    EXPECT_EQ(camera.getInfos(), before);
    EXPECT_EQ(camera.getTargetCenter().x, 5000);
    EXPECT_FALSE(camera.isOutsideView());
    // Limits far smaller than the view do not change the answer either.
    camera.setLimit(0, 0, 10, 10);
    camera.setCameraBehaviour(true, false);
    EXPECT_FALSE(camera.isOutsideView());
}

TEST_F(CameraTest, FollowKeepsTheTargetOnItsCircle) {
    start();
    camera.setMovementBehaviour(MovementMode::instant, 0);
    auto target = std::make_shared<components::Position2d>(400, 300, 0);
    camera.follow(target, 100, true);
    // The target is now 150 from the centre, with a radius of 100. The camera aims for the point
    // that leaves the target on the circle, 550 - 100 = 450, and the centre is checked one frame
    // later.
    target->setCoords(550, 300);
    frame(0.1);
    expectPoint(camera.getTargetCenter(), 450, 300);
    frame(0.1);
    expectPoint(camera.getCenter(), 450, 300);

    // At 80 from the centre the target is back inside the circle, so the camera does not move.
    target->setCoords(530, 300);
    frame(0.1);
    expectPoint(camera.getTargetCenter(), 450, 300);
}

TEST_F(CameraTest, FollowWithoutRadiusLocksTheViewOnTheTargetInTheSameFrame) {
    start();
    auto target = std::make_shared<components::Position2d>(400, 300, 0);
    // A radius of 0 ties the centre to the target directly, without the speed of the default
    // movement mode. That is why one short frame covers the whole distance.
    camera.follow(target, 0, false);
    target->setCoords(1000, 900);
    frame(0.1);
    expectPoint(camera.getCenter(), 1000, 900);
    expectPoint(camera.getPosition(), 600, 600);

    // A null target ends the following, and the view stays where it last was.
    camera.follow(nullptr, 0, false);
    target->setCoords(0, 0);
    frame(0.1);
    expectPoint(camera.getCenter(), 1000, 900);
}

// A camera with a stage of its own, 1600 × 900.
class CameraOnStageTest : public CameraTest {
protected:
    CameraOnStageTest() { stage->setSize(1600, 900); }

    void key(std::string_view type, std::uint32_t code) {
        KeyboardEvent event(type, code);
        stage->dispatchEvent(event);
    }
    // The wheel turned over a sprite on the stage: its event bubbles up to the stage.
    void wheel(int delta) {
        // The sprite is put on the stage with the first turn of the wheel, so tests that do not
        // use the wheel keep an empty stage. It needs a filled area under the pointer for the
        // wheel event to have a target.
        if (!scene->parent()) {
            scene->graphics().beginFill(0);
            scene->graphics().drawRect(0, 0, 100, 100);
            stage->addChild(scene);
            pointer.move(50, 50);
        }
        pointer.wheel(delta);
    }

    // The stage is built on the loop, so the loop has to be declared first.
    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
    std::shared_ptr<platform::display::Sprite> scene = std::make_shared<platform::display::Sprite>();
    platform::app::PointerInput pointer{*stage};
};

TEST_F(CameraOnStageTest, FirstFrameTakesTheStageSizeWhenNoViewSizeIsSet) {
    camera.firstFrame();
    expectPoint(camera.getSize(), 1600, 900);
    expectPoint(camera.getCenter(), 800, 450);
}

TEST_F(CameraOnStageTest, ArrowKeysMoveTheCentreAtOnceAndPageKeysZoom) {
    start();
    camera.setZoomScale(2, true);
    // The first number is the distance of a key press and the second the zoom change. The distance
    // is divided by the zoom, so at zoom 2 an arrow key moves the centre by 20 / 2 = 10.
    camera.activateSimpleMovement(20, 0.5);
    const Point before = camera.getCenter();
    // Code 36 is not an arrow key, and releasing one does nothing, so both events must leave the
    // centre alone.
    key(KeyboardEvent::KEY_DOWN, 36);
    key(KeyboardEvent::KEY_UP, 37);
    expectPoint(camera.getCenter(), before.x, before.y);
    key(KeyboardEvent::KEY_DOWN, 37);
    expectPoint(camera.getCenter(), before.x - 10, before.y);
    expectPoint(camera.getTargetCenter(), before.x - 10, before.y);
    key(KeyboardEvent::KEY_DOWN, 40);
    expectPoint(camera.getCenter(), before.x - 10, before.y + 10);

    key(KeyboardEvent::KEY_DOWN, 34);
    EXPECT_EQ(camera.getTargetZoomScale(), 1.5);
    // The wheel, like the keys, counts from the current zoom (still 2), not from the target.
    wheel(-3);
    EXPECT_EQ(camera.getTargetZoomScale(), 0.5);
    // One second of the default zoom behaviour brings the zoom from 2 to 1.95. From there the
    // wheel asks for 1.95 + 0.5, which is cut to the maximum of 2, and then for 1.95 - 0.5 = 1.45.
    frame(1);
    ASSERT_DOUBLE_EQ(camera.getZoomScale(), 1.95);
    wheel(1);
    EXPECT_EQ(camera.getTargetZoomScale(), 2);
    wheel(-1);
    EXPECT_DOUBLE_EQ(camera.getTargetZoomScale(), 1.45);

    // After stop neither the keys nor the wheel reach the camera, so the target stays at 1.45.
    camera.stop();
    key(KeyboardEvent::KEY_DOWN, 33);
    wheel(3);
    EXPECT_DOUBLE_EQ(camera.getTargetZoomScale(), 1.45);
}

TEST_F(CameraOnStageTest, ADestroyedCameraNoLongerListensToKeys) {
    auto other = std::make_unique<Camera>();
    other->activateSimpleMovement(10, 0.1);
    // The stage outlives this camera, so the camera has to take its listener off when it is
    // destroyed.
    other.reset();
    key(KeyboardEvent::KEY_DOWN, 37);
    EXPECT_FALSE(stage->hasEventListener(KeyboardEvent::KEY_DOWN));
}

TEST_F(CameraOnStageTest, OnResizeFitsTheDesignResolutionAndRescalesTheZoom) {
    // The stage is 2 times as wide and 1.5 times as high as the design. The smaller factor counts,
    // so the design becomes 1200 × 900 and the zoom is multiplied by 1.5. Repeating the call on
    // the same stage must not multiply it again.
    camera.setResolution(800, 600);
    camera.onResize();
    expectPoint(camera.getSize(), 1200, 900);
    EXPECT_DOUBLE_EQ(camera.getTargetZoomScale(), 1.5);
    camera.onResize();
    EXPECT_DOUBLE_EQ(camera.getTargetZoomScale(), 1.5);

    stage->setSize(800, 900);
    camera.onResize();
    expectPoint(camera.getSize(), 800, 600);
    EXPECT_DOUBLE_EQ(camera.getTargetZoomScale(), 1);
}

TEST_F(CameraOnStageTest, AStageWithoutAreaKeepsTheFitForTheNextResize) {
    camera.setResolution(800, 600);
    camera.onResize();
    // An empty stage gives no usable factor, so the earlier 1.5 is kept. The next stage also fits
    // at 1.5, and the zoom does not change.
    stage->setSize(0, 0);
    camera.onResize();
    EXPECT_DOUBLE_EQ(camera.getTargetZoomScale(), 1.5);
    stage->setSize(1200, 900);
    camera.onResize();
    EXPECT_DOUBLE_EQ(camera.getTargetZoomScale(), 1.5);
    expectPoint(camera.getSize(), 1200, 900);
}

TEST_F(CameraOnStageTest, OnResizeCanTakeTheStageSizeAsViewSize) {
    start();
    // The second flag makes onResize take the stage size as the view size. The centre stays put,
    // so the corner moves out to 400 - 800 and 300 - 450.
    camera.setCameraBehaviour(false, true);
    camera.onResize();
    expectPoint(camera.getSize(), 1600, 900);
    expectPoint(camera.getCenter(), 400, 300);
    expectPoint(camera.getPosition(), -400, -150);
}

TEST_F(CameraTest, ResizeTakesTheNewViewSizeAtOnce) {
    start();
    // Unlike setSize followed by a frame, the corners are worked out again within the call, around
    // an unchanged centre: 400 - 200 and 300 - 100.
    camera.resize(400, 200);
    expectPoint(camera.getSize(), 400, 200);
    expectPoint(camera.getCenter(), 400, 300);
    expectPoint(camera.getPosition(), 200, 200);
    expectPoint(camera.getRightBottom(), 600, 400);
}

TEST_F(CameraTest, TheZoomCallbackMayReplaceItselfWhileItRuns) {
    start();
    int replaced = 0;
    // The callback replaces the function that is being run, so the camera must not depend on its
    // stored copy while the call is under way. The second zoom then reaches the new callback,
    // once.
    camera.setZoomBehaviour(ZoomMode::instantZoom, 0, [&] { camera.setZoomCallback([&] { ++replaced; }); });
    camera.setZoomScale(1.5, false);
    frame(0.1);
    camera.setZoomScale(1.2, false);
    frame(0.1);
    EXPECT_EQ(replaced, 1);
}

TEST_F(CameraTest, ValuesThatWouldBreakTheViewAreRefusedWithAWarning) {
    // Made before the first bad value, so that each warning is caught.
    testsupport::RecordingLog log;
    start();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    camera.setZoomScale(nan, true);
    // A minimum of 0 is refused along with a minimum above the maximum. Both values are turned
    // down together, so the limits stay at 0.1 and 2.
    camera.setZoomScaleLimits(0, 2);
    camera.setZoomScaleLimits(3, 2);
    // One bad coordinate refuses the whole point: the usable 10 is not taken over either, and the
    // centre stays at (400, 300).
    camera.centerOn(nan, 10, true);
    camera.setPosition(10, std::numeric_limits<double>::infinity(), true);
    EXPECT_EQ(camera.getZoomScale(), 1);
    EXPECT_EQ(camera.getZoomMin(), 0.1);
    EXPECT_EQ(camera.getZoomMax(), 2);
    expectPoint(camera.getCenter(), 400, 300);
    expectPoint(camera.getPosition(), 0, 0);
    EXPECT_TRUE(log.contains("warning", "Camera zoom \"NaN\" refused: not a number"));
    EXPECT_TRUE(log.contains("warning", "Camera zoom limits \"0\" and \"2\" refused: they need 0 < min <= max"));
    EXPECT_TRUE(log.contains("warning", "Camera zoom limits \"3\" and \"2\" refused: they need 0 < min <= max"));
    EXPECT_TRUE(log.contains("warning", "Camera centre \"NaN\", \"10\" refused: not a number"));
    EXPECT_TRUE(log.contains("warning", "Camera position \"10\", \"Infinity\" refused: not a number"));
}

} // namespace
} // namespace quorvent::standard::camera
