#pragma once

#include "platform/Clock.h"

namespace platform {

// A clock that moves only when told to: for tests and for headless runs that must not depend on the machine.
class VirtualClock : public Clock {
public:
    // `epochMs` is the wall time at timer 0.
    explicit VirtualClock(double epochMs = 0);

    int32_t getTimer() const override;
    double now() const override;
    // Jumps forward to `timer` at once; never goes back.
    void waitUntil(double timer) override;

    void advance(double ms);
    // Sets the wall time without moving the timer.
    void setNow(double epochMs);

private:
    double m_epochAtStart;
    double m_elapsed = 0;
};

} // namespace platform
