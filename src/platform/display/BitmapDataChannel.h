#pragma once

#include <cstdint>

namespace platform::display {

// Channel flags of copyChannel, with the runtime's values.
enum class BitmapDataChannel : std::uint32_t {
    red = 1,
    green = 2,
    blue = 4,
    alpha = 8,
};

} // namespace platform::display
