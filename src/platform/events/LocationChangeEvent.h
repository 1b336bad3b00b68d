#pragma once

#include "platform/events/Event.h"

#include <string>
#include <string_view>

namespace platform::events {

// Sent by a web view about the address of its page: locationChanging before the page itself goes to another
// address (cancelable: preventDefault() keeps the page where it is), locationChange once it went.
class LocationChangeEvent : public Event {
public:
    static constexpr std::string_view LOCATION_CHANGE = "locationChange";
    static constexpr std::string_view LOCATION_CHANGING = "locationChanging";

    LocationChangeEvent(std::string_view type, std::string location)
        : Event(type, false, type == LOCATION_CHANGING), m_location(std::move(location)) {}

    [[nodiscard]] const std::string& location() const { return m_location; }

private:
    std::string m_location;
};

} // namespace platform::events
