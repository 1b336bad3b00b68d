/*
 * Drives the three meters as one: each call is passed on to all of them, and their texts are
 * joined one under the other.
 */
#include "quorvent/standard/debug/utils/DebugCollector.h"

#include "platform/ecma/FormatText.h"

namespace quorvent::standard::debug::utils {

// In the initialiser of the engine member, the argument is the parameter of the same name.
DebugCollector::DebugCollector(core::Engine& engine, std::int32_t sampleQuantity)
    : fps(sampleQuantity, true), memory(sampleQuantity, true), engine(engine, sampleQuantity, true) {}

void DebugCollector::update(double time) {
    fps.udpate(time);
    memory.udpate(time);
    engine.udpate(time);
}

std::string DebugCollector::toString() const {
    return platform::ecma::formatText("fps => {}\nmemory => {}\nengine => {}", fps.toString(), memory.toString(),
                                      engine.toString());
}

void DebugCollector::clear() {
    fps.clear();
    memory.clear();
    engine.clear();
}

} // namespace quorvent::standard::debug::utils
