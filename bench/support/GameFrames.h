#pragma once

#include "platform/MainLoop.h"

#include <chrono>
#include <functional>
#include <utility>

namespace benchsupport {

// The game's loop run at 60 frames a second, as a run does, until a condition holds: how long its frames took and
// how many it kept.
class GameFrames {
public:
    using Clock = std::chrono::steady_clock;

    explicit GameFrames(platform::MainLoop& loop) : m_loop(loop) {}

    // Work of the game's own each frame does after the loop's, as drawing a big stage in a window takes.
    void setFrameWork(std::function<void()> work) { m_frameWork = std::move(work); }

    // The mean time of a frame, in ms, run until `done` holds; negative past `limit`.
    double until(const std::function<bool()>& done, Clock::duration limit);
    // The same for a span of time.
    double during(Clock::duration span);

    // Of the last run: its frames a second, the latest a frame started after its time and its longest frame, in ms.
    double framesPerSecond() const { return m_framesPerSecond; }
    double latestStartMs() const { return m_latestStartMs; }
    double longestFrameMs() const { return m_longestFrameMs; }

private:
    platform::MainLoop& m_loop;
    std::function<void()> m_frameWork;
    double m_framesPerSecond = 0;
    double m_latestStartMs = 0;
    double m_longestFrameMs = 0;
};

} // namespace benchsupport
