#pragma once

#include "quorvent/tools/math/StatSample.h"

#include <cstdint>
#include <string>

namespace quorvent::standard::debug::utils {

// The memory in use, sampled once per second of elapsed engine time, in Mb (1,048,576 bytes) with at most
// three decimals.
class MemoryData {
public:
    MemoryData(std::int32_t sampleQuantity, bool autoUpdate);

    tools::math::StatSample stats;
    // The last sample; 0 until the first.
    double current = 0;

    void udpate(double time);
    // "current : " + current + "Mb | " + the samples' text.
    [[nodiscard]] std::string toString() const;
    // The memory in use right now, not rounded and not kept.
    [[nodiscard]] static double getCurrentMemoryMb();
    [[nodiscard]] static double getCurrentMemoryKb();
    void clear();

private:
    double m_interval = 0;
};

} // namespace quorvent::standard::debug::utils
