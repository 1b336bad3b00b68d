#pragma once

#include <cstdint>

namespace platform::events {

// Where an event is on its way through the display tree, with the runtime's values.
enum class EventPhase : std::uint32_t {
    none = 0, // not being dispatched
    capturingPhase = 1,
    atTarget = 2,
    bubblingPhase = 3,
};

} // namespace platform::events
