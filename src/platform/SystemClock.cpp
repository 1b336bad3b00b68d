/*
 * Measures milliseconds from construction on the steady clock, so changes to the system's wall
 * time move now() but not the timer or the waits.
 */
#include "platform/SystemClock.h"

#include <cmath>
#include <thread>

namespace platform {

SystemClock::SystemClock() : m_start(std::chrono::steady_clock::now()) {}

double SystemClock::elapsed() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

int32_t SystemClock::getTimer() const {
    // Wraps after 24 days like the runtime's int clock; the conversion is modular, never undefined.
    return static_cast<int32_t>(static_cast<int64_t>(elapsed()));
}

double SystemClock::now() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::floor(std::chrono::duration<double, std::milli>(sinceEpoch).count());
}

// Negative once timer has passed. Like waitUntil(), it compares with the unwrapped elapsed(), so
// deadlines stay right after getTimer() has wrapped.
std::optional<double> SystemClock::realMsUntil(double timer) const {
    return timer - elapsed();
}

void SystemClock::waitUntil(double timer) {
    double remaining = timer - elapsed();
    if (remaining > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(remaining));
    }
}

} // namespace platform
