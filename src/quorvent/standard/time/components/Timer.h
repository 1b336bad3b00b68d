#pragma once

#include <functional>

namespace quorvent::standard::time::components {

// Calls a function every `interval` seconds of engine time while active, advanced by the TimerSystem.
// There is no one-shot mode: a one-shot use stops the timer from its function.
class Timer {
public:
    using Function = std::function<void()>;

    explicit Timer(double interval = 0, Function function = nullptr, bool active = true);

    Function timerFunc;
    double interval = 0;

    // A null function is allowed (the timer still counts) but logged.
    void changeFunc(Function function);
    // The elapsed time is kept across stop and start.
    void start() { m_active = true; }
    void stop() { m_active = false; }
    void reset() { m_elapsedTime = 0; }
    // Keeps the overshoot of the interval for the next one.
    void reloop() { m_elapsedTime -= interval; }
    // Adds the time step and fires when more than the interval has passed, at most once per call.
    void advance(double time);

    [[nodiscard]] bool get_running() const { return m_active; }
    [[nodiscard]] double get_elapsed() const { return m_elapsedTime; }
    // Negative inside the function, which runs before reloop.
    [[nodiscard]] double get_remaining() const { return interval - m_elapsedTime; }

private:
    double m_elapsedTime = 0;
    bool m_active = true;
};

} // namespace quorvent::standard::time::components
