#pragma once

#include "platform/Clock.h"

#include <chrono>

namespace platform {

// The real clock: a steady clock for getTimer, the system clock for the wall time.
class SystemClock : public Clock {
public:
    SystemClock();

    int32_t getTimer() const override;
    double now() const override;
    void waitUntil(double timer) override;
    std::optional<double> realMsUntil(double timer) const override;

private:
    double elapsed() const;

    std::chrono::steady_clock::time_point m_start;
};

} // namespace platform
