/*
 * Turns requests for a centre, a zoom or a followed position into the scene rectangle shown.
 * centerOn and setZoomScale clamp and store targets; each onFrame measures the elapsed time, moves
 * the centre, then the zoom, derives the top-left corner from both, applies the limits, and lets
 * followTarget set the next target. The centre and the zoom are the primary state, while the
 * corners are computed from them and the view size, so a change of size or zoom shows only after
 * the view is placed again. Stage resizes, keys and the wheel all end in these same calls.
 */
#include "quorvent/standard/camera/Camera.h"

#include "platform/Clock.h"
#include "platform/display/Stage.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberToString.h"
#include "platform/events/KeyboardEvent.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/camera/CameraXmlItem.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/tools/math/MathFunction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quorvent::standard::camera {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::geom::Point;
using tools::math::MathFunction;

namespace {

constexpr std::uint32_t keyPageUp = 33;
constexpr std::uint32_t keyPageDown = 34;
constexpr std::uint32_t keyLeft = 37;
constexpr std::uint32_t keyUp = 38;
constexpr std::uint32_t keyRight = 39;
constexpr std::uint32_t keyDown = 40;

double nowInSeconds() {
    // The division in floating point keeps fractions of a second, which the per-second paces in
    // onFrame depend on.
    return platform::Clock::current().getTimer() / 1000.0;
}

double distance(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

Camera::Camera() {
    initWithDefault();
}

Camera::~Camera() {
    stop();
}

void Camera::firstFrame() {
    if (m_size.x < 1) {
        const platform::display::Stage* stage = platform::display::Stage::current();
        if (stage == nullptr) {
            Monitoring::log(Criticality::warning, "Camera without view size and without stage: the view stays empty",
                            "camera");
        } else {
            setSize(stage->stageWidth(), stage->stageHeight());
        }
    }
    // Equal centre and top-left, as after initWithDefault, count as no centre set. A view of 800
    // by 600 then gets the centre (400, 300), which at zoom 1 puts its top-left corner at (0, 0).
    if (m_center == m_position) {
        m_center = Point(m_size.x * 0.5, m_size.y * 0.5);
    }
    centerOn(m_center.x, m_center.y, true);
    m_lastUpdateStamp = nowInSeconds();
}

// Also run by the constructor. The key and wheel steps, the stage listeners and the clock stamp
// are not touched here.
void Camera::initWithDefault() {
    culling = false;
    textureRenderScale = 1;
    m_position = Point();
    m_targetPosition = Point();
    m_center = Point();
    m_targetCenter = Point();
    m_rightBot = Point();
    m_zoomScale = 1;
    m_targetZoomScale = 1;
    m_minZoom = m_minZoomDefault;
    m_maxZoom = m_maxZoomDefault;
    m_resoZoomScale = 1;
    setMovementBehaviour(MovementMode::fixDistance, 15, nullptr);
    setZoomBehaviour(ZoomMode::fixZoom, 0.05, nullptr);
    setCameraBehaviour(false, false);
    m_size = Point();
    m_resolution = Point();
    m_limits = tools::math::Rectangle();
    m_target = nullptr;
    m_followRadius = 0;
    m_followRadiusSquar = 0;
}

void Camera::setSize(double width, double height) {
    m_size = Point(width, height);
}

void Camera::setResolution(double width, double height) {
    m_resolution = Point(width, height);
}

void Camera::setLimit(double x, double y, double width, double height) {
    m_limits.set(x, y, width, height);
}

void Camera::setLimitRect(const tools::math::Rectangle& rect) {
    setLimit(rect.x, rect.y, rect.width, rect.height);
}

void Camera::setCameraBehaviour(bool useLimits, bool changeSizeOnResize) {
    m_useLimits = useLimits;
    m_changeSizeOnResize = changeSizeOnResize;
}

void Camera::setMovementBehaviour(MovementMode mode, double value, Callback callback) {
    m_movementMode = mode;
    m_movementVal = value;
    // Starts the countdown of stepDistance, where the value is a time in seconds. For fixDistance
    // it is a speed in screen pixels per second, for percentMode a percentage per second.
    m_movementVal2 = value;
    m_callbackMovementDone = std::move(callback);
}

void Camera::setZoomBehaviour(ZoomMode mode, double value, Callback callback) {
    m_zoomMode = mode;
    m_zoomStep = value;
    m_zoomHelpingVar = value;
    // Replaces the zoom callback as well: a call without one drops what setZoomCallback stored
    // earlier.
    m_callbackZoomDone = std::move(callback);
}

void Camera::setZoomCallback(Callback callback) {
    m_callbackZoomDone = std::move(callback);
}

void Camera::setZoomScaleLimits(double min, double max) {
    // The zoom divides every size: a limit of 0 or below would give infinite views.
    if (!(std::isfinite(min) && std::isfinite(max) && min > 0 && min <= max)) {
        Monitoring::log(Criticality::warning,
                        formatText("Camera zoom limits \"{}\" and \"{}\" refused: they need 0 < min <= max", min, max),
                        "camera");
        return;
    }
    m_minZoom = min;
    m_maxZoom = max;
}

void Camera::centerOn(double x, double y, bool instant) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Monitoring::log(Criticality::warning, formatText("Camera centre \"{}\", \"{}\" refused: not a number", x, y),
                        "camera");
        return;
    }
    Point center(x, y);
    if (m_useLimits) {
        center = clampCenter(center);
    }
    m_targetCenter = center;
    // The view size is the size divided by the current zoom: 800 by 600 at zoom 2 shows 400 by
    // 300, so the centre (500, 400) gives the top-left corner (300, 250).
    setPosition(center.x - viewWidth() * 0.5, center.y - viewHeight() * 0.5, instant);
}

void Camera::setPosition(double x, double y, bool instant) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Monitoring::log(Criticality::warning, formatText("Camera position \"{}\", \"{}\" refused: not a number", x, y),
                        "camera");
        return;
    }
    Point topLeft(x, y);
    if (m_useLimits) {
        topLeft = clampTopLeft(topLeft);
    }
    m_targetPosition = topLeft;
    // Every new target gets the full stepDistance time again, also when it arrives in the middle
    // of a movement.
    m_movementVal2 = m_movementVal;
    if (instant) {
        m_position = topLeft;
        // Taken back from the clamped corner, so that centre and view agree even when the limits
        // moved the corner.
        m_center.x = topLeft.x + viewWidth() * 0.5;
        m_center.y = topLeft.y + viewHeight() * 0.5;
        updateScene();
    }
}

void Camera::follow(std::shared_ptr<const components::Position2d> target, std::int32_t radius, bool instant) {
    m_target = std::move(target);
    m_followRadius = radius;
    // Multiplied as double: a radius of 50000 has a square of 2500000000, which does not fit in 32
    // bits.
    m_followRadiusSquar = static_cast<double>(radius) * radius;
    if (m_target != nullptr) {
        // The camera heads for the target right away, even when it already lies within the radius.
        // Later frames read its coordinates anew.
        centerOn(m_target->coords->x, m_target->coords->y, instant);
    }
}

void Camera::setZoomScale(double zoom, bool instant) {
    // Only NaN is turned away here; an infinite zoom goes on to the clamp and ends at one of the
    // zoom limits.
    if (std::isnan(zoom)) {
        Monitoring::log(Criticality::warning, "Camera zoom \"NaN\" refused: not a number", "camera");
        return;
    }
    m_targetZoomScale = MathFunction::clamp_Float(zoom, m_minZoom, m_maxZoom);
    m_zoomHelpingVar = m_zoomStep;
    if (instant) {
        m_zoomScale = m_targetZoomScale;
        // Places the view again around the same centre at the new zoom. This also makes the
        // current centre the target, which ends a movement under way. The zoom callback does not
        // run for an instant change, since stepZoom then finds nothing left to do.
        centerOn(m_center.x, m_center.y, true);
    }
}

void Camera::modifyZoomScale(double delta) {
    // Calls between two frames do not add up: from zoom 1, two calls with 0.1 both ask for 1.1.
    setZoomScale(m_zoomScale + delta, false);
}

void Camera::onFrame() {
    const double now = nowInSeconds();
    if (std::isnan(m_lastUpdateStamp)) {
        // Without firstFrame there is no earlier stamp, so the first frame counts as one second
        // long.
        m_lastUpdateStamp = now - 1;
    }
    const double dt = now - m_lastUpdateStamp;
    m_lastUpdateStamp = now;

    if (distance(m_targetCenter, m_center) > m_minMovementStep) {
        m_center = interpolateNewCenter(dt);
    }
    stepZoom(dt);
    // Computed after the zoom step, since the view size depends on the new zoom; the corner would
    // otherwise lag a frame behind and the centre would drift on screen.
    m_position = Point(m_center.x - viewWidth() * 0.5, m_center.y - viewHeight() * 0.5);
    if (m_useLimits) {
        m_position = clampTopLeft(m_position);
    }
    // Follows last, so a camera locked on its target ends the frame exactly there at the new zoom.
    // With a radius it only sets the target centre that the next frame moves toward.
    followTarget();
    updateScene();
}

Point Camera::interpolateNewCenter(double dt) {
    const Point& current = m_center;
    const Point& target = m_targetCenter;
    if (m_movementMode == MovementMode::fixDistance) {
        // Dividing by the zoom keeps the speed constant on screen. A value of 300 at zoom 2 over
        // 0.02 seconds gives 3 scene pixels; with a gap of (30, 40), which is 50 long, the centre
        // moves by (1.8, 2.4).
        const double step = m_movementVal / m_zoomScale * dt;
        const double gap = distance(target, current);
        // With a dt of 0 and no gap the first test is false, so the second one is needed to keep 0
        // / 0 out of the result.
        if (step > gap || gap == 0) {
            return current;
        }
        return Point(current.x + (target.x - current.x) / gap * step, current.y + (target.y - current.y) / gap * step);
    }
    if (m_movementMode == MovementMode::stepDistance) {
        if (m_movementVal2 <= 0) {
            return target;
        }
        // The share of the remaining gap grows as the time runs down, which gives an even speed.
        // With 1 second and frames of 0.25 the shares are 1/4, 1/3, 1/2 and 1, so a gap of 100
        // closes by 25 each frame.
        const double f = dt / m_movementVal2;
        m_movementVal2 -= dt;
        return Point(current.x + (target.x - current.x) * f, current.y + (target.y - current.y) * f);
    }
    if (m_movementMode == MovementMode::percentMode) {
        // The factor is a share of the gap left, so the movement slows down as it nears the
        // target. A value of 50 with a dt of 0.1 gives 0.05.
        return Point::interpolate(target, current, m_movementVal * dt * 0.01);
    }
    // The instant mode ends here; frameWithInstantMovement relies on it.
    return target;
}

double Camera::interpolateNewZoom(double dt) {
    const double z = m_zoomScale;
    const double t = m_targetZoomScale;
    if (m_zoomMode == ZoomMode::fixZoom) {
        // May step past the target; stepZoom catches that.
        return z < t ? z + m_zoomStep * dt : z - m_zoomStep * dt;
    }
    if (m_zoomMode == ZoomMode::stepZoom) {
        if (m_zoomHelpingVar <= 0) {
            return t;
        }
        const double next = z + (t - z) * dt / m_zoomHelpingVar;
        m_zoomHelpingVar -= dt;
        return next;
    }
    if (m_zoomMode == ZoomMode::percentZoom) {
        // The change carries the sign of the direction, so it is added in both branches below.
        // From 1 to 2 with a value of 50 and a dt of 0.1 it is 0.05, and the next zoom is 1.055.
        // The fixed minimum step keeps the approach from slowing down endlessly.
        const double change = (t - z) * m_zoomStep * 0.01 * dt;
        return t > z ? z + m_minZoomStep + change : z - m_minZoomStep + change;
    }
    return t;
}

void Camera::stepZoom(double dt) {
    // Once the target is reached, later frames leave here, which is why the callback does not run
    // again until a new zoom is asked for.
    if (m_zoomScale == m_targetZoomScale) {
        return;
    }
    if (std::abs(m_zoomScale - m_targetZoomScale) > m_minZoomStep) {
        const double before = m_zoomScale;
        m_zoomScale = interpolateNewZoom(dt);
        // Compares the sides before and after the step: going from 1.9 to 2.1 with a target of 2
        // has passed it and lands on exactly 2. Without this the zoom could swing around the
        // target, and the equality test below might never hold.
        const bool passed = (before < m_targetZoomScale && m_zoomScale > m_targetZoomScale) ||
                            (before > m_targetZoomScale && m_zoomScale < m_targetZoomScale);
        if (passed) {
            m_zoomScale = m_targetZoomScale;
        }
    } else {
        m_zoomScale = m_targetZoomScale;
    }
    if (m_zoomScale == m_targetZoomScale && m_callbackZoomDone) {
        // A copy: the callback may set another one while it runs.
        const Callback callback = m_callbackZoomDone;
        // Runs before onFrame derives the corner, so a centre or zoom the callback sets at once is
        // already part of this frame's view.
        callback();
    }
}

void Camera::followTarget() {
    if (m_target == nullptr) {
        return;
    }
    const double tx = m_target->coords->x;
    const double ty = m_target->coords->y;
    if (m_followRadius <= 0) {
        // Repeated each frame, so while locked this overrides any other centre asked for.
        centerOn(tx, ty, true);
        return;
    }
    const double dx = tx - m_center.x;
    const double dy = ty - m_center.y;
    const double squared = dx * dx + dy * dy;
    // Comparing squares leaves the root to the case that needs it. It cannot be 0 there, because
    // the squared distance exceeds that of a positive radius.
    if (squared > m_followRadiusSquar) {
        // Moves just far enough to bring the target back onto the circle. With a radius of 50 and
        // a target 200 to the right, r is 0.25 and the new centre lies 150 to the right, leaving
        // 50 between them.
        const double r = m_followRadius / std::sqrt(squared);
        centerOn(m_center.x + dx * (1 - r), m_center.y + dy * (1 - r), false);
    }
}

void Camera::updateScene() {
    m_rightBot = Point(m_position.x + viewWidth(), m_position.y + viewHeight());
}

void Camera::resize(double width, double height) {
    setSize(width, height);
    // The size alone moves nothing; this places the view around the old centre, or the nearest one
    // the limits allow.
    centerOn(m_center.x, m_center.y, true);
    frameWithInstantMovement();
}

void Camera::onResize() {
    const platform::display::Stage* stage = platform::display::Stage::current();
    const double stageWidth = stage == nullptr ? 0 : stage->stageWidth();
    const double stageHeight = stage == nullptr ? 0 : stage->stageHeight();
    bool instant = true;
    if (m_changeSizeOnResize) {
        setSize(stageWidth, stageHeight);
        instant = false;
    } else if (m_resolution.x > 0 && m_resolution.y > 0) {
        // The smaller ratio lets the whole resolution fit. A resolution of 1000 by 500 on a stage
        // of 2000 by 1500 gives the ratios 3 and 2, so the fit is 2 and the view size 2000 by
        // 1000.
        const double fit = std::min(stageHeight / m_resolution.y, stageWidth / m_resolution.x);
        // A stage without area (a minimised window) has no fit; dividing by it later would lose the zoom.
        if (fit > 0) {
            // Takes the previous fit out before putting the new one in, so repeated resizes do not
            // pile up: a target zoom of 1 becomes 2 at fit 2 and returns to 1 at fit 1, as far as
            // the zoom limits allow. m_resoZoomScale must therefore change only after this call.
            setZoomScale(m_targetZoomScale / m_resoZoomScale * fit, false);
            setSize(fit * m_resolution.x, fit * m_resolution.y);
            m_resoZoomScale = fit;
        }
    }
    centerOn(m_center.x, m_center.y, instant);
    frameWithInstantMovement();
}

// Swaps the mode directly and not through setMovementBehaviour, which would also replace the
// movement value and callback. The frame is otherwise a full one: it steps the zoom and follows
// the target too.
void Camera::frameWithInstantMovement() {
    const MovementMode previous = m_movementMode;
    m_movementMode = MovementMode::instant;
    onFrame();
    m_movementMode = previous;
}

void Camera::activateSimpleMovement(double movementStep, double zoomStep) {
    m_movementWithKey = movementStep;
    m_zoomWithKey = zoomStep;
    platform::display::Stage* stage = platform::display::Stage::current();
    if (stage == nullptr) {
        Monitoring::log(Criticality::warning, "Camera keys not listened to: there is no stage", "camera");
        return;
    }
    // Leaves the former stage first, since only one stage is remembered for removing the listeners
    // later.
    if (m_listenedStage.get() != stage) {
        deactivateSimpleMovement();
    }
    m_listenedStage = platform::events::WatchedPtr(stage);
    stage->addEventListener(platform::events::KeyboardEvent::KEY_DOWN, m_onKeyDown);
    stage->addEventListener(platform::events::MouseEvent::MOUSE_WHEEL, m_onWheel);
}

void Camera::deactivateSimpleMovement() {
    // With no stage being listened to there is nothing to remove, so this can be called before any
    // activation and more than once.
    if (platform::display::Stage* stage = m_listenedStage.get()) {
        stage->removeEventListener(platform::events::KeyboardEvent::KEY_DOWN, m_onKeyDown);
        stage->removeEventListener(platform::events::MouseEvent::MOUSE_WHEEL, m_onWheel);
    }
    m_listenedStage = {};
}

void Camera::stop() {
    deactivateSimpleMovement();
}

void Camera::onKeyDown(platform::events::KeyboardEvent& event) {
    if (event.type() != platform::events::KeyboardEvent::KEY_DOWN) {
        return;
    }
    // Turns screen pixels into scene pixels: a step of 20 at zoom 2 moves the centre by 10.
    const double step = m_movementWithKey / m_zoomScale;
    switch (event.keyCode) {
        case keyPageUp:
            modifyZoomScale(m_zoomWithKey);
            // The zoom keys return early, so they leave the target centre alone.
            return;
        case keyPageDown:
            modifyZoomScale(-m_zoomWithKey);
            return;
        case keyLeft:
            m_center.x -= step;
            break;
        case keyUp:
            m_center.y -= step;
            break;
        case keyRight:
            m_center.x += step;
            break;
        case keyDown:
            m_center.y += step;
            break;
        default:
            return;
    }
    // The arrows have already moved the centre itself. Making it the target too applies the limits
    // and keeps the next frame from carrying it back to the old target.
    centerOn(m_center.x, m_center.y, false);
}

void Camera::onMouseWheel(platform::events::MouseEvent& event) {
    modifyZoomScale(m_zoomWithKey * event.delta);
}

bool Camera::isOutsideLimits(double x, double y) const {
    if (!m_useLimits) {
        return false;
    }
    // Touching a limit still counts as inside: with limits from 0 to 1000 and a view 400 wide, an
    // x of 600 fits and 601 does not.
    return m_limits.x > x || m_limits.y > y || x + viewWidth() > m_limits.x + m_limits.width ||
           y + viewHeight() > m_limits.y + m_limits.height;
}

bool Camera::isPointOutsideView(const Point& point) const {
    // Uses the corners stored by the latest updateScene, so a new size or target shows here only
    // after the view has been updated.
    return point.x < m_position.x || point.x > m_rightBot.x || point.y < m_position.y || point.y > m_rightBot.y;
}

std::string Camera::getInfos() const {
    using platform::ecma::numberToString;
    return "current X : " + numberToString(m_position.x) + ", current Y : " + numberToString(m_position.y) +
           ", target X : " + numberToString(m_targetPosition.x) + ", target Y : " + numberToString(m_targetPosition.y) +
           ", center X : " + numberToString(m_center.x) + ", center Y : " + numberToString(m_center.y);
}

pugi::xml_node Camera::saveToXml(pugi::xml_node parent) const {
    return CameraXmlItem::write(*this, parent);
}

void Camera::loadFromXml(const pugi::xml_node& xml) {
    CameraXmlItem::read(*this, xml);
}

void Camera::deleteCamera() {
    stop();
    // Gives up the shared hold on the followed position. Later frames still run, because
    // followTarget and stepZoom test for an empty target and callback.
    m_target = nullptr;
    m_callbackMovementDone = nullptr;
    m_callbackZoomDone = nullptr;
}

Point Camera::clampTopLeft(Point topLeft) const {
    topLeft.x = clampStart(topLeft.x, viewWidth(), m_limits.x, m_limits.width);
    topLeft.y = clampStart(topLeft.y, viewHeight(), m_limits.y, m_limits.height);
    return topLeft;
}

// Works through the view's start on each axis: with limits from 0 to 1000 and a view 400 wide, a
// centre of 900 starts at 700, is held at 600 and comes back as 800.
Point Camera::clampCenter(Point center) const {
    const double w = viewWidth();
    const double h = viewHeight();
    // Only a moved start is turned back into a centre, so a centre inside the limits stays exact.
    const double left = center.x - w / 2;
    const double clampedLeft = clampStart(left, w, m_limits.x, m_limits.width);
    if (clampedLeft != left) {
        center.x = clampedLeft + w / 2;
    }
    const double top = center.y - h / 2;
    const double clampedTop = clampStart(top, h, m_limits.y, m_limits.height);
    if (clampedTop != top) {
        center.y = clampedTop + h / 2;
    }
    return center;
}

// With limits from 100 to 1100 and a size of 400, a start of 50 becomes 100, 300 stays, and 800
// becomes 700.
double Camera::clampStart(double start, double size, double limitStart, double limitSize) {
    // A view larger than the limits keeps to their start, wherever it was asked to be: otherwise it
    // would flip between the two edges as the centre moves.
    if (start < limitStart || size > limitSize) {
        return limitStart;
    }
    if (start + size > limitStart + limitSize) {
        // The size is at most limitSize here, so the result cannot fall before limitStart.
        return limitStart + limitSize - size;
    }
    return start;
}

} // namespace quorvent::standard::camera
