#pragma once

#include "platform/events/Event.h"
#include "platform/sensors/LocationFix.h"

#include <string_view>

namespace platform::events {

// A position of the device, sent by a sensors::Geolocation at its update interval.
class GeolocationEvent : public Event {
public:
    static constexpr std::string_view UPDATE = "update";

    explicit GeolocationEvent(const sensors::LocationFix& fix) : Event(UPDATE), m_fix(fix) {}

    // Degrees, north positive.
    [[nodiscard]] double latitude() const { return m_fix.latitude; }
    // Degrees, east positive.
    [[nodiscard]] double longitude() const { return m_fix.longitude; }
    // Metres.
    [[nodiscard]] double horizontalAccuracy() const { return m_fix.horizontalAccuracy; }

private:
    sensors::LocationFix m_fix;
};

} // namespace platform::events
