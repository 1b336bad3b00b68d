#pragma once

#include "quorvent/tools/math/StatSample.h"

#include <cstdint>
#include <string>

namespace quorvent::tools::time {

// Counts frames per second from the elapsed times of the frame clock, keeping one sample a second.
class FPS {
public:
    explicit FPS(std::int32_t sampleCount = 60, bool autoUpdate = true);

    // One frame of `time` seconds. A second completes at most once per call; a long frame's further
    // seconds complete on the next calls.
    void udpate(double time);
    void clear();
    // "current : " + current + " | " + the samples' text.
    std::string toString() const;

    // Frames counted in the last completed second.
    std::int32_t current() const { return m_current; }
    const math::StatSample& stats() const { return m_stats; }

private:
    std::int32_t m_currentFrameCount = 0;
    std::int32_t m_current = 0;
    math::StatSample m_stats;
    double m_interval = 0;
};

} // namespace quorvent::tools::time
