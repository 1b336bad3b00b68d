#pragma once

#include "platform/display/Fwd.h"
#include "platform/events/EventListener.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/WatchedPtr.h"
#include "platform/geom/Point.h"
#include "quorvent/standard/camera/MovementMode.h"
#include "quorvent/standard/camera/ZoomMode.h"
#include "quorvent/standard/components/Fwd.h"
#include "quorvent/tools/math/Rectangle.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::standard::camera {

// The scene camera: a centre, a view size in screen pixels and a zoom (screen pixels per scene pixel)
// give the scene rectangle shown, from getPosition() to getRightBottom(). Changes are asked for as
// targets; onFrame, once per render update, moves the centre and the zoom toward them at the pace of
// the movement and zoom modes, keeps the view inside the limits when they are used and follows a
// position when one is set. Times are seconds of the platform clock.
class Camera {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view xmlTagX = "x";
    static constexpr std::string_view XmlTagY = "y";
    static constexpr std::string_view XmlTagW = "w";
    static constexpr std::string_view XmlTagH = "h";
    static constexpr std::string_view XmlTagLimX = "limx";
    static constexpr std::string_view XmlTagLimY = "limy";
    static constexpr std::string_view XmlTagLimW = "limw";
    static constexpr std::string_view XmlTagLimH = "limh";
    static constexpr std::string_view XmlTagZoom = "zoom";
    static constexpr std::string_view XmlTagZoomMin = "zoom_min";
    static constexpr std::string_view XmlTagZoomMax = "zoom_max";
    // The centre moves only while farther than this (scene pixels) from its target.
    static constexpr double m_minMovementStep = 0.1;
    // The zoom snaps onto its target within this; also the least change per frame of percentZoom.
    static constexpr double m_minZoomStep = 0.005;
    static constexpr double m_minZoomDefault = 0.1;
    static constexpr double m_maxZoomDefault = 2;

    Camera();
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Set by a renderer drawing into a texture and read by pointer conversion; the camera never reads it.
    double textureRenderScale = 1;
    // For renderers; the camera never reads it.
    bool culling = false;

    // Every setting back to its default.
    void initWithDefault();
    // When the camera is taken into use: a view size of the stage when none is set, a centre in the
    // middle of the view when none is set, and the clock started.
    void firstFrame();

    void setSize(double width, double height);
    void setResolution(double width, double height);
    void setLimit(double x, double y, double width, double height);
    void setLimitRect(const tools::math::Rectangle& rect);
    void setCameraBehaviour(bool useLimits, bool changeSizeOnResize);
    [[nodiscard]] bool useLimits() const { return m_useLimits; }
    // The callback is kept for the owner and never called.
    void setMovementBehaviour(MovementMode mode, double value, Callback callback = nullptr);
    // The callback runs once in the frame the zoom reaches its target.
    void setZoomBehaviour(ZoomMode mode, double value, Callback callback = nullptr);
    void setZoomCallback(Callback callback);
    // Both must be finite with 0 < min <= max; others are refused with a warning. The zooms are not
    // clamped again.
    void setZoomScaleLimits(double min, double max);

    // Makes (x, y) the target centre, clamped to the limits when they are used; instant puts the view
    // there at once. Coordinates that are not finite are refused with a warning.
    void centerOn(double x, double y, bool instant);
    // Takes a top-left point. Only an instant call moves the view; the target centre is left alone.
    void setPosition(double x, double y, bool instant);
    // Keeps the target within radius scene pixels of the centre (locked on it with radius 0 or less);
    // null stops following.
    void follow(std::shared_ptr<const components::Position2d> target, std::int32_t radius, bool instant);
    // Offered to the camera's users; it changes nothing.
    void focus(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    // Targets the zoom clamped to the zoom limits. A zoom that is not finite is refused with a warning.
    void setZoomScale(double zoom, bool instant);
    // Relative to the current zoom, not the target.
    void modifyZoomScale(double delta);

    // One frame: centre and zoom toward their targets, view, limits, following.
    void onFrame();
    // The next centre by the movement mode; stepDistance counts its remaining time down.
    [[nodiscard]] platform::geom::Point interpolateNewCenter(double dt);
    // The next zoom by the zoom mode; stepZoom counts its remaining time down.
    [[nodiscard]] double interpolateNewZoom(double dt);
    // The bottom-right corner from the top-left, the size and the zoom.
    void updateScene();

    // A new view size, with the view placed at once.
    void resize(double width, double height);
    // After a stage resize: takes the stage size as view size, or fits the design resolution into the
    // stage and rescales the zoom by the change of fit.
    void onResize();

    // Arrow keys move the view by movementStep screen pixels, Page Up and Page Down and each wheel notch zoom
    // by zoomStep, from the key and wheel events of the application's stage.
    void activateSimpleMovement(double movementStep, double zoomStep);
    void deactivateSimpleMovement();
    void stop();
    void onKeyDown(platform::events::KeyboardEvent& event);
    // Zooms by zoomStep per notch of the event's delta, from the current zoom; a positive delta zooms in.
    // Heard on the stage, where the wheel events of whatever is under the pointer bubble up.
    void onMouseWheel(platform::events::MouseEvent& event);

    [[nodiscard]] const platform::geom::Point& getCenter() const { return m_center; }
    [[nodiscard]] const platform::geom::Point& getTargetCenter() const { return m_targetCenter; }
    [[nodiscard]] const platform::geom::Point& getPosition() const { return m_position; }
    [[nodiscard]] const platform::geom::Point& getRightBottom() const { return m_rightBot; }
    [[nodiscard]] const platform::geom::Point& getSize() const { return m_size; }
    [[nodiscard]] const tools::math::Rectangle& getLimits() const { return m_limits; }
    [[nodiscard]] double getZoomScale() const { return m_zoomScale; }
    [[nodiscard]] double getTargetZoomScale() const { return m_targetZoomScale; }
    [[nodiscard]] double getZoomMin() const { return m_minZoom; }
    [[nodiscard]] double getZoomMax() const { return m_maxZoom; }
    [[nodiscard]] MovementMode getMovementMode() const { return m_movementMode; }
    [[nodiscard]] ZoomMode getZoomMode() const { return m_zoomMode; }

    // Whether a view with that top-left would leave the limits; false when they are not used.
    [[nodiscard]] bool isOutsideLimits(double x, double y) const;
    // A point on the border of the view is inside.
    [[nodiscard]] bool isPointOutsideView(const platform::geom::Point& point) const;
    // The view as a whole is never outside: always false.
    [[nodiscard]] bool isOutsideView() const { return false; }
    [[nodiscard]] std::string getInfos() const;

    // Appends the camera's item to parent and returns it.
    pugi::xml_node saveToXml(pugi::xml_node parent) const;
    // Applies the groups of values found among the item's children.
    void loadFromXml(const pugi::xml_node& xml);

    // Ends the camera's use: listeners removed, followed target and callbacks dropped.
    void deleteCamera();

private:
    [[nodiscard]] double viewWidth() const { return m_size.x / m_zoomScale; }
    [[nodiscard]] double viewHeight() const { return m_size.y / m_zoomScale; }
    [[nodiscard]] platform::geom::Point clampTopLeft(platform::geom::Point topLeft) const;
    [[nodiscard]] platform::geom::Point clampCenter(platform::geom::Point center) const;
    // The start of a span of size kept within [limitStart, limitStart + limitSize].
    [[nodiscard]] static double clampStart(double start, double size, double limitStart, double limitSize);
    void stepZoom(double dt);
    void followTarget();
    // One onFrame with the movement mode instant for that call only.
    void frameWithInstantMovement();

    platform::geom::Point m_center;
    platform::geom::Point m_targetCenter;
    platform::geom::Point m_position;
    platform::geom::Point m_targetPosition;
    platform::geom::Point m_rightBot;
    platform::geom::Point m_size;
    platform::geom::Point m_resolution;
    double m_resoZoomScale = 1;
    tools::math::Rectangle m_limits;
    bool m_useLimits = false;
    bool m_changeSizeOnResize = false;
    double m_zoomScale = 1;
    double m_targetZoomScale = 1;
    double m_minZoom = m_minZoomDefault;
    double m_maxZoom = m_maxZoomDefault;
    ZoomMode m_zoomMode = ZoomMode::fixZoom;
    double m_zoomStep = 0.05;
    double m_zoomHelpingVar = 0.05;
    MovementMode m_movementMode = MovementMode::fixDistance;
    double m_movementVal = 15;
    double m_movementVal2 = 15;
    double m_movementWithKey = std::numeric_limits<double>::quiet_NaN();
    double m_zoomWithKey = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<const components::Position2d> m_target;
    std::int32_t m_followRadius = 0;
    double m_followRadiusSquar = 0;
    Callback m_callbackZoomDone;
    Callback m_callbackMovementDone;
    // NaN until the clock starts.
    double m_lastUpdateStamp = std::numeric_limits<double>::quiet_NaN();
    platform::events::EventListener m_onKeyDown{this, &Camera::onKeyDown};
    platform::events::EventListener m_onWheel{this, &Camera::onMouseWheel};
    // The stage the key listener is on.
    platform::events::WatchedPtr<platform::display::Stage> m_listenedStage;
};

} // namespace quorvent::standard::camera
