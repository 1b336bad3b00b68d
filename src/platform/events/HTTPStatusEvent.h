#pragma once

#include <cstdint>

namespace platform::events {

// The status code of the answer an HTTP server gave, sent before the transfer's outcome.
struct HTTPStatusEvent {
    int32_t status = 0;
};

} // namespace platform::events
