#include "platform/web/MessageBudget.h"

#include <utility>

namespace platform::web {

MessageBudget::MessageBudget(std::function<void()> overrun) : m_overrun(std::move(overrun)) {}

std::int64_t MessageBudget::secondOf(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

void MessageBudget::count(Clock::time_point now, std::size_t bytes) {
    const std::int64_t second = secondOf(now);
    Second& slot = m_seconds[static_cast<std::size_t>(second) % m_seconds.size()];
    if (slot.at != second) {
        slot = {second, 0, 0};
    }
    ++slot.messages;
    slot.bytes += bytes;
    std::size_t messages = 0;
    std::size_t total = 0;
    for (const Second& earlier : m_seconds) {
        if (earlier.at > second - window.count()) {
            messages += earlier.messages;
            total += earlier.bytes;
        }
    }
    m_exceeded = m_exceeded || messages > maxMessages || total > maxBytes;
}

std::size_t MessageBudget::recent(Clock::time_point now) const {
    const std::int64_t second = secondOf(now);
    std::size_t messages = 0;
    for (const Second& earlier : m_seconds) {
        if (earlier.at > second - blameWindow.count()) {
            messages += earlier.messages;
        }
    }
    return messages;
}

void MessageBudget::overrun() {
    m_exceeded = true;
    // The handler closes the page, which resets this budget.
    const auto handler = m_overrun;
    handler();
}

void MessageBudget::reset() {
    m_seconds = {};
    m_exceeded = false;
}

} // namespace platform::web
