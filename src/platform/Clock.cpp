#include "platform/Clock.h"

#include "platform/SystemClock.h"

namespace platform {

namespace {
std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> clock;
    return clock;
}
} // namespace

Clock& Clock::current() {
    auto& clock = installed();
    if (!clock) {
        clock = std::make_shared<SystemClock>();
    }
    return *clock;
}

void Clock::use(std::shared_ptr<Clock> clock) {
    installed() = std::move(clock);
}

} // namespace platform
