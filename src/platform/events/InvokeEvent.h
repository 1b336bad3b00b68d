#pragma once

#include "platform/events/Event.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::events {

// A launch of the application: the first one at start, one more for each later launch while it runs. The
// reason is one of desktop::InvokeEventReason's texts; the arguments are the launch's, an address first when
// the application was opened by address.
class InvokeEvent : public Event {
public:
    static constexpr std::string_view INVOKE = "invoke";

    InvokeEvent(std::string reason, std::vector<std::string> arguments)
        : Event(INVOKE), m_reason(std::move(reason)), m_arguments(std::move(arguments)) {}

    [[nodiscard]] const std::string& reason() const { return m_reason; }
    [[nodiscard]] const std::vector<std::string>& arguments() const { return m_arguments; }

private:
    std::string m_reason;
    std::vector<std::string> m_arguments;
};

} // namespace platform::events
