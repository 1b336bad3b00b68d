/*
 * Accumulates elapsed time and, each time a full second is reached, hands one memory sample to the
 * statistics; the static readings bypass both.
 */
#include "quorvent/standard/debug/utils/MemoryData.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "platform/system/System.h"

namespace quorvent::standard::debug::utils {

namespace {
constexpr double bytesPerKb = 1024;
constexpr double bytesPerMb = 1024 * 1024;
} // namespace

MemoryData::MemoryData(std::int32_t sampleQuantity, bool autoUpdate) : stats(sampleQuantity, autoUpdate) {}

void MemoryData::udpate(double time) {
    m_interval += time;
    if (m_interval < 1) {
        return;
    }
    // The fourth decimal is cut, not rounded: 1,300,000 bytes are 1.23977 Mb, so 1239 / 1000.0
    // gives 1.239.
    current = platform::ecma::toInt32(platform::system::System::totalMemory() / bytesPerMb * 1000) / 1000.0;
    // Only one second is taken off, so a step of 2.5 leaves 1.5 and the next call samples again.
    m_interval -= 1;
    stats.add(current);
}

std::string MemoryData::toString() const {
    return platform::ecma::formatText("current : {}Mb | {}", current, stats.toString());
}

double MemoryData::getCurrentMemoryMb() {
    return platform::system::System::totalMemory() / bytesPerMb;
}

double MemoryData::getCurrentMemoryKb() {
    return platform::system::System::totalMemory() / bytesPerKb;
}

void MemoryData::clear() {
    stats.clear();
    current = 0;
    m_interval = 0;
}

} // namespace quorvent::standard::debug::utils
