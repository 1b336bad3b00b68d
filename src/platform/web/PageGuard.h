#pragma once

#include <string_view>

namespace platform::web {

// What would reach out without a request the browser holds back (WebSocket handshakes, WebRTC, WebTransport) is
// taken away from every document and worker of a page before its own script runs; the console and the reports of
// uncaught errors, which nobody reads, are quieted there too.
class PageGuard {
public:
    PageGuard() = delete;

    static std::string_view script();
};

} // namespace platform::web
