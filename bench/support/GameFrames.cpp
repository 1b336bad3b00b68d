/*
 * Runs the game loop at a steady pace until a condition holds, and returns the mean work per frame
 * in milliseconds, without the sleeping between frames.
 */
#include "support/GameFrames.h"

#include <algorithm>
#include <thread>

namespace benchsupport {

namespace {
constexpr std::chrono::microseconds framePeriod(16667);
}

double GameFrames::until(const std::function<bool()>& done, Clock::duration limit) {
    const auto began = Clock::now();
    Clock::duration spent{};
    long frames = 0;
    auto next = began;
    m_latestStartMs = 0;
    m_longestFrameMs = 0;
    while (!done()) {
        // Tested only between frames, so a long frame can overrun the limit before -1 is returned.
        if (Clock::now() - began > limit) {
            return -1;
        }
        const auto start = Clock::now();
        m_latestStartMs = std::max(m_latestStartMs, std::chrono::duration<double, std::milli>(start - next).count());
        m_loop.runFrame();
        if (m_frameWork) {
            m_frameWork();
        }
        const auto took = Clock::now() - start;
        m_longestFrameMs = std::max(m_longestFrameMs, std::chrono::duration<double, std::milli>(took).count());
        spent += took;
        ++frames;
        // Due times advance by a fixed step from the beginning, not from the end of the last
        // frame. After a 40 ms frame the next two are already due and start without sleeping.
        next += framePeriod;
        std::this_thread::sleep_until(next);
    }
    m_framesPerSecond = static_cast<double>(frames) / std::chrono::duration<double>(Clock::now() - began).count();
    return frames == 0 ? 0 : std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(frames);
}

double GameFrames::during(Clock::duration span) {
    const auto until = Clock::now() + span;
    return this->until([until] { return Clock::now() >= until; }, span + std::chrono::seconds(1));
}

} // namespace benchsupport
