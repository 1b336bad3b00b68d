#pragma once

#include <cstdint>
#include <string>

namespace platform::events {

// A request the platform refused to make: a scheme that is not allowed, a path leading out of its folder.
struct SecurityErrorEvent {
    // Value of errorID.
    static constexpr int32_t addressRefused = 1;

    int32_t errorID = 0;
    std::string text;
};

} // namespace platform::events
