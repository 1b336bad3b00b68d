/*
 * Counts frames until their times add up to a second, then hands the count to the sample window as
 * one rate.
 */
#include "quorvent/tools/time/FPS.h"

#include "platform/ecma/NumberToString.h"

namespace quorvent::tools::time {

FPS::FPS(std::int32_t sampleCount, bool autoUpdate) : m_stats(sampleCount, autoUpdate) {}

void FPS::udpate(double time) {
    m_interval += time;
    ++m_currentFrameCount;
    if (m_interval >= 1) {
        m_current = m_currentFrameCount;
        // Keeps the surplus: 1.25 leaves 0.25 towards the next second, so the measure does not
        // drift.
        m_interval -= 1;
        m_currentFrameCount = 0;
        m_stats.add(m_current);
    }
}

void FPS::clear() {
    m_stats.clear();
    m_interval = 0;
    m_currentFrameCount = 0;
    m_current = 0;
}

std::string FPS::toString() const {
    return "current : " + platform::ecma::numberToString(m_current) + " | " + m_stats.toString();
}

} // namespace quorvent::tools::time
