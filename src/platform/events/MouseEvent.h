#pragma once

#include "platform/display/Fwd.h"
#include "platform/events/Event.h"

namespace platform::events {

// A pointer event sent to the object under the pointer. Roll-over and roll-out do not bubble; the others
// do. Touches arrive as the same events. Local coordinates are in the target's content space.
class MouseEvent : public Event {
public:
    static constexpr std::string_view CLICK = "click";
    static constexpr std::string_view MOUSE_DOWN = "mouseDown";
    static constexpr std::string_view MOUSE_MOVE = "mouseMove";
    static constexpr std::string_view MOUSE_OUT = "mouseOut";
    static constexpr std::string_view MOUSE_OVER = "mouseOver";
    static constexpr std::string_view MOUSE_UP = "mouseUp";
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";
    static constexpr std::string_view RELEASE_OUTSIDE = "releaseOutside";
    static constexpr std::string_view ROLL_OUT = "rollOut";
    static constexpr std::string_view ROLL_OVER = "rollOver";

    explicit MouseEvent(std::string_view type, bool bubbles = true) : Event(type, bubbles) {}

    double localX = 0.0;
    double localY = 0.0;
    double stageX = 0.0;
    double stageY = 0.0;
    bool buttonDown = false;
    // Lines scrolled by the wheel, positive away from the user.
    int delta = 0;
    // Over and out: the object the pointer left or reached; may be null.
    display::InteractiveObject* relatedObject = nullptr;
};

} // namespace platform::events
