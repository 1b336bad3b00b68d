#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// A touch on a touch screen. Touches reach the stage as mouse events (see MouseEvent); these types are
// for listeners that want the touch forms by name, and bubble as mouse events do.
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH_BEGIN = "touchBegin";
    static constexpr std::string_view TOUCH_END = "touchEnd";
    static constexpr std::string_view TOUCH_OUT = "touchOut";
    static constexpr std::string_view TOUCH_OVER = "touchOver";

    explicit TouchEvent(std::string_view type, bool bubbles = true) : Event(type, bubbles) {}
};

} // namespace platform::events
