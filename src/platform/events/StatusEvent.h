#pragma once

#include "platform/events/Event.h"

#include <string>
#include <string_view>
#include <utility>

namespace platform::events {

// A change of a device service's state, named by its code (a geolocation's "Geolocation.Muted" or
// "Geolocation.Unmuted").
class StatusEvent : public Event {
public:
    static constexpr std::string_view STATUS = "status";

    StatusEvent(std::string code, std::string level = "status")
        : Event(STATUS), m_code(std::move(code)), m_level(std::move(level)) {}

    [[nodiscard]] const std::string& code() const { return m_code; }
    [[nodiscard]] const std::string& level() const { return m_level; }

private:
    std::string m_code;
    std::string m_level;
};

} // namespace platform::events
