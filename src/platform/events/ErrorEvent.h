#pragma once

#include "platform/events/Event.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::events {

// Something that failed, told to the object's listeners rather than thrown.
class ErrorEvent : public Event {
public:
    static constexpr std::string_view ERROR = "error";

    ErrorEvent(std::string_view type, std::string text, int32_t errorID = 0)
        : Event(type), m_text(std::move(text)), m_errorID(errorID) {}

    [[nodiscard]] const std::string& text() const { return m_text; }
    [[nodiscard]] int32_t errorID() const { return m_errorID; }

private:
    std::string m_text;
    int32_t m_errorID;
};

} // namespace platform::events
