/*
 * Keeps time as a count moved by waitUntil() and advance(), with wall time as an offset added to
 * it.
 */
#include "platform/VirtualClock.h"

#include <cmath>

namespace platform {

VirtualClock::VirtualClock(double epochMs) : m_epochAtStart(epochMs) {}

int32_t VirtualClock::getTimer() const {
    return static_cast<int32_t>(static_cast<int64_t>(std::floor(m_elapsed)));
}

double VirtualClock::now() const {
    return m_epochAtStart + m_elapsed;
}

void VirtualClock::waitUntil(double timer) {
    if (timer > m_elapsed) {
        m_elapsed = timer;
    }
}

void VirtualClock::advance(double ms) {
    if (ms > 0) {
        m_elapsed += ms;
    }
}

// With 500 ms elapsed, setNow(2000) stores 1500, so now() gives 2000 and getTimer() still 500.
void VirtualClock::setNow(double epochMs) {
    m_epochAtStart = epochMs - m_elapsed;
}

} // namespace platform
