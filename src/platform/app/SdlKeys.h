#pragma once

#include <cstdint>

namespace platform::app {

// The platform::ui::Keyboard code of an SDL key code; 0 for a key the platform has no code for.
std::uint32_t keyCodeFromSdl(std::int32_t sdlKey);

} // namespace platform::app
