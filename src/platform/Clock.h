#pragma once

#include <cstdint>
#include <memory>
#include <optional>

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
    // The real milliseconds left until getTimer() reaches `timer` (negative once past); none for a clock that
    // does not run by itself but jumps when waited on.
    virtual std::optional<double> realMsUntil(double /*timer*/) const { return std::nullopt; }

    static Clock& current();
    // Installs `clock` for the whole process; nullptr goes back to the system clock.
    static void use(std::shared_ptr<Clock> clock);
};

} // namespace platform
