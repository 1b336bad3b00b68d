/*
 * Counts what a page sends and remembers once it has gone over a limit. Messages and bytes go into
 * a ring of short time slots that is summed over a sliding window, while requests and history
 * changes also draw on refilling allowances. Going over sets a flag that stays until reset(). The
 * count itself calls no handler: the owner reads the flag and calls overrun().
 */
#include "platform/web/MessageBudget.h"

#include <algorithm>
#include <utility>

namespace platform::web {

namespace {
double& shareSetting() {
    static double share = 1;
    return share;
}
} // namespace

double MessageBudget::share() {
    return shareSetting();
}

void MessageBudget::setShare(double share) {
    shareSetting() = share;
}

MessageBudget::Kind MessageBudget::kindOf(std::string_view method) {
    if (method == "Fetch.requestPaused") {
        return Kind::request;
    }
    // Every change of a document's history that keeps the document, whatever made it.
    if (method == "Page.navigatedWithinDocument") {
        return Kind::historyChange;
    }
    if (method == "Page.frameScheduledNavigation" || method == "Page.frameClearedScheduledNavigation") {
        return Kind::navigationAsked;
    }
    return Kind::message;
}

MessageBudget::MessageBudget(std::function<void()> overrun) : m_overrun(std::move(overrun)) {}

// Refills for the time passed, then takes one if a whole one is there. At 15 a second, an empty
// allowance holds 1.5 after 0.1 s: one is granted and 0.5 stays.
bool MessageBudget::Allowance::take(Clock::time_point now) {
    if (at) {
        const double seconds = std::chrono::duration<double>(now - *at).count();
        left = std::min(burst, left + std::max(0.0, seconds) * perSecond);
    }
    at = now;
    if (left < 1) {
        return false;
    }
    left -= 1;
    return true;
}

std::int64_t MessageBudget::slotOf(Clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()) / slotLength;
}

MessageBudget::Slot MessageBudget::sum(Clock::time_point now, std::chrono::milliseconds span) const {
    const std::int64_t last = slotOf(now);
    Slot total;
    for (const Slot& slot : m_slots) {
        // A span of 2 s is 8 slots of 250 ms, the current one included, so the sum reaches back
        // between 1.75 and 2 s.
        if (slot.at > last - span / slotLength) {
            total.messages += slot.messages;
            total.bytes += slot.bytes;
        }
    }
    return total;
}

void MessageBudget::count(Clock::time_point now, std::size_t bytes, Kind kind) {
    const std::int64_t at = slotOf(now);
    Slot& slot = m_slots[static_cast<std::size_t>(at) % m_slots.size()];
    // The place still holds an older slot: with 20 places, slot 25 takes over place 5 from slot 5,
    // whose counts have left the window.
    if (slot.at != at) {
        slot = {at, 0, 0};
    }
    slot.bytes += bytes;
    bool within = true;
    if (kind == Kind::request) {
        within = m_requests.take(now);
    } else if (kind != Kind::navigationAsked) {
        ++slot.messages;
        within = kind != Kind::historyChange || m_history.take(now);
    }
    const Slot total = sum(now, window);
    m_exceeded = m_exceeded || !within || static_cast<double>(total.messages) > maxMessages * share() ||
                 static_cast<double>(total.bytes) > static_cast<double>(maxBytes) * share();
}

std::size_t MessageBudget::recent(Clock::time_point now) const {
    return sum(now, blameWindow).messages;
}

void MessageBudget::overrun() {
    m_exceeded = true;
    // The handler closes the page, which resets this budget.
    const auto handler = m_overrun;
    // The call goes through the local copy, which stays alive even if m_overrun is replaced or
    // destroyed meanwhile.
    handler();
}

void MessageBudget::reset() {
    m_slots = {};
    // The allowances take the share in force now, so a later setShare() reaches them at the next
    // reset; the window's limits read it at each count.
    m_requests = Allowance(requestBurst * share(), requestsPerSecond * share());
    m_history = Allowance(historyBurst * share(), historyChangesPerSecond * share());
    m_exceeded = false;
}

} // namespace platform::web
