#pragma once

#include "platform/MainLoop.h"
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <optional>

namespace platform::utils {

// Sends timer every `delay` milliseconds of the platform clock while running, in the gaps between frames
// of its loop, at most once per gap; after `repeatCount` ticks (0: no limit) it stops and sends
// timerComplete. Ticks missed while the loop was late are dropped, not caught up. A listener may stop,
// restart, reset or destroy the timer.
class Timer : public events::EventDispatcher {
public:
    // A delay that is negative or not a number counts as 0.
    explicit Timer(double delay, std::int32_t repeatCount = 0, MainLoop& loop = MainLoop::instance());
    ~Timer() override;

    [[nodiscard]] double delay() const { return m_delay; }
    // Refused (false) when negative or not a number. A running timer starts its current wait afresh.
    bool setDelay(double delay);
    [[nodiscard]] std::int32_t repeatCount() const { return m_repeatCount; }
    // A running timer that has already ticked that often stops, without timerComplete.
    void setRepeatCount(std::int32_t count);
    [[nodiscard]] std::int32_t currentCount() const { return m_currentCount; }
    [[nodiscard]] bool running() const { return m_running; }

    // Starts waiting for the next tick; nothing when already running.
    void start();
    // Stops waiting; the count stays.
    void stop();
    // Stops and sets the count back to 0.
    void reset();

private:
    void schedule(double due);
    void tick(double due);
    void cancelPending();

    MainLoop& m_loop;
    double m_delay;
    std::int32_t m_repeatCount;
    std::int32_t m_currentCount = 0;
    bool m_running = false;
    std::optional<MainLoop::TimerId> m_pending;
};

} // namespace platform::utils
