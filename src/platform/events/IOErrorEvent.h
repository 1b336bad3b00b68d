#pragma once

#include <cstdint>
#include <string>

namespace platform::events {

// A transfer or connection that failed.
struct IOErrorEvent {
    // Values of errorID.
    static constexpr int32_t transferFailed = 1; // no connection, cut short, missing file, timeout...
    static constexpr int32_t httpStatus = 2;     // the server answered with a status other than 2xx
    static constexpr int32_t socketFailed = 3;   // a text socket could not connect or broke
    static constexpr int32_t decodeFailed = 4;   // loaded bytes that hold no content that can be decoded

    int32_t errorID = 0;
    std::string text;
    // The HTTP status of the answer; 0 when there was none.
    int32_t status = 0;
};

} // namespace platform::events
