#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// The process-wide source of time. Everything reads time through Clock::current() so that tests and the
// headless mode can swap in a VirtualClock.
class Clock {
public:
    virtual ~Clock() = default;

    // Whole milliseconds since the application started.
    virtual int32_t getTimer() const = 0;
    // Milliseconds since the Unix epoch (wall-clock time).
    virtual double now() const = 0;
    // Returns once getTimer() has reached `timer` (fractional milliseconds); a virtual clock jumps there.
    virtual void waitUntil(double timer) = 0;

    static Clock& current();
    // Installs `clock` for the whole process; nullptr goes back to the system clock.
    static void use(std::shared_ptr<Clock> clock);
};

} // namespace platform
