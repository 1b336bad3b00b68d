#pragma once

#include <string_view>

namespace platform::web {

// What would reach out without a request the browser holds back (WebSocket handshakes, WebRTC, WebTransport) is
// taken away from every document and worker of a page before its own script runs; the console and the reports of
// uncaught errors, which nobody reads, are quieted there too, and the changes of the page's history and the workers
// it makes counted and held to allowances, past which the page is reported as flooding.
class PageGuard {
public:
    PageGuard() = delete;

    // The binding through which a document of the page reports that its history changes or the workers it makes are
    // past their allowance; the script takes it off the document's global first, out of the page's reach.
    static constexpr std::string_view binding = "__quorventHistoryFlood";

    static std::string_view script();
};

} // namespace platform::web
