#pragma once

#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/net/URLRequest.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::assets::loader {

// What every asset loader does alike: the request made of an address, the fraction a progress event
// stands for, and the text of a failure.
class LoadRequest {
public:
    LoadRequest() = delete;

    // Backslashes become slashes; without the cache flag a "rand" parameter (a whole number below 9 999 999)
    // is added to the query, so that no cache between here and the server answers.
    static platform::net::URLRequest make(std::string_view url, bool cache);
    // Bytes loaded over bytes total; 0 while the total is unknown or zero.
    static double fraction(const platform::events::ProgressEvent& event);
    // identifier + ":" + text.
    static std::string describe(std::int32_t errorID, std::string_view text);
    static std::string describe(const platform::events::IOErrorEvent& event);
    static std::string describe(const platform::events::SecurityErrorEvent& event);
};

} // namespace quorvent::assets::loader
