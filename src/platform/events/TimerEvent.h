#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// Sent by a platform::utils::Timer at each tick, and once more when its repeat count is reached.
class TimerEvent : public Event {
public:
    static constexpr std::string_view TIMER = "timer";
    static constexpr std::string_view TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(std::string_view type) : Event(type) {}
};

} // namespace platform::events
