#pragma once

#include "quorvent/core/Fwd.h"
#include "quorvent/standard/debug/utils/EngineUsage.h"
#include "quorvent/standard/debug/utils/MemoryData.h"
#include "quorvent/tools/time/FPS.h"

#include <cstdint>
#include <string>

namespace quorvent::standard::debug::utils {

// The usage statistics the debug tools show: frame rate, memory in use and the engine's entities, each
// sampled once per second of elapsed engine time. The engine must outlive the collector.
class DebugCollector {
public:
    static constexpr std::int32_t m_defaultSampleQuantity = 180;

    explicit DebugCollector(core::Engine& engine, std::int32_t sampleQuantity = m_defaultSampleQuantity);

    tools::time::FPS fps;
    MemoryData memory;
    EngineUsage engine;

    void update(double time);
    // "fps => ...\nmemory => ...\nengine => ...".
    [[nodiscard]] std::string toString() const;
    void clear();
};

} // namespace quorvent::standard::debug::utils
