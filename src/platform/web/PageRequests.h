#pragma once

#include "platform/web/Fwd.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform::web {

// Every request of a page (its documents and frames, forms sent, images, style sheets, scripts, fetches, its
// workers' scripts) passes the address policy for a page's requests (net::AddressPolicy) before the browser makes
// it: the browser holds each one back until it hears whether to go on. A refused one fails in the page, as
// access denied, and leaves a line naming the address masked. Addresses that lead nowhere (data:, blob:,
// about:) hold their content themselves or were made by the page, and pass; the browser asks about none of
// them. Refusals are written to the page's RefusalLog, which bounds them.
class PageRequests {
public:
    PageRequests() = delete;

    // The event of a request held back.
    static constexpr std::string_view pausedEvent = "Fetch.requestPaused";
    // The parameters of `Fetch.enable` that hold back every request.
    static nlohmann::json holdAll();
    // Lets the request go on or fails it.
    static void decide(Browser& browser, const std::string& sessionId, const nlohmann::json& params, RefusalLog& log);
};

} // namespace platform::web
