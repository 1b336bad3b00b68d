#pragma once

#include "platform/Clock.h"
#include "platform/VirtualClock.h"

#include <memory>

namespace testsupport {

// Installs a VirtualClock for the life of the object; the system clock is back afterwards.
class ScopedVirtualClock {
public:
    explicit ScopedVirtualClock(double epochMs = 0) : m_clock(std::make_shared<platform::VirtualClock>(epochMs)) {
        platform::Clock::use(m_clock);
    }
    ~ScopedVirtualClock() { platform::Clock::use(nullptr); }

    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;

    platform::VirtualClock& operator*() const { return *m_clock; }
    platform::VirtualClock* operator->() const { return m_clock.get(); }

private:
    std::shared_ptr<platform::VirtualClock> m_clock;
};

} // namespace testsupport
