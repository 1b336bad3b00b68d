#pragma once

#include <string>

namespace platform::text {

// Maps a requested font name to an installed family: the device font names "_sans", "_serif" and
// "_typewriter" to the DejaVu families, a known family (any case) to its own name, anything else to
// DejaVu Sans.
class FontResolver {
public:
    static constexpr const char* fallback = "DejaVu Sans";

    static std::string family(const std::string& requested);
};

} // namespace platform::text
