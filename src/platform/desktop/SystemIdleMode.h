#pragma once

#include <string_view>

namespace platform::desktop {

// Whether the device may dim and lock the screen while the application runs.
struct SystemIdleMode {
    static constexpr std::string_view KEEP_AWAKE = "keepAwake";
    static constexpr std::string_view NORMAL = "normal";
};

} // namespace platform::desktop
