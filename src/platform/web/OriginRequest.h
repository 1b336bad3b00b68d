#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// The head of an HTTP/1.1 request to the application's file server (OriginServer), as the browser writes it: its
// request line and header fields, up to and including the empty line that ends them. Only what the server heeds is
// kept: the method, the target, the "Range" header, the request's pass (passField), whether the connection is to
// close after the answer and whether a body follows, and its length when the head gives it. A head longer than
// maxHeadBytes, with more than maxFields fields, a control character, a malformed line, a length that is no number
// or another version is not read.
struct OriginRequest {
    static constexpr std::size_t maxHeadBytes = std::size_t{16} << 10;
    static constexpr std::size_t maxFields = 100;
    // The field the browser sends a request's pass in (OriginServer::admit).
    static constexpr std::string_view passField = "X-Application-Pass";

    // None for a head that is not such a request.
    static std::optional<OriginRequest> read(std::string_view head);
    // Where the head ends in `bytes` read so far, after its empty line; none while it has not ended.
    static std::optional<std::size_t> headEnd(std::string_view bytes);

    std::string method;
    std::string target;
    std::string range;
    std::string pass;
    bool close = false;
    bool body = false;
    // The body's length, when "Content-Length" gives it.
    std::optional<std::uint64_t> bodyLength;
};

} // namespace platform::web
