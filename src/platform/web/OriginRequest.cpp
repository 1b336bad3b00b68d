/*
 * Parses the head of an HTTP/1.x request strictly: whatever does not fit the expected form is
 * refused whole. headEnd() tells where the head stops in the bytes received so far, and read()
 * takes exactly that piece. It cuts the head into lines, the first read as the request line and
 * the others as fields. Fields of other names are checked for form and otherwise ignored.
 */
#include "platform/web/OriginRequest.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform::web {

namespace {

// Field names are compared without regard to case. The sizes are compared first, as std::equal
// reads as many characters of `b` as `a` has.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Tabs are allowed within field values; no other control character anywhere.
bool plain(std::string_view line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

bool readRequestLine(std::string_view line, OriginRequest& request) {
    const auto first = line.find(' ');
    const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // Exactly two spaces are allowed. In "GET /a HTTP/1.1" they stand at 3 and 6, so the target is
    // the 2 characters from 4.
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
        return false;
    }
    const auto version = line.substr(second + 1);
    request.method = std::string(line.substr(0, first));
    request.target = std::string(line.substr(first + 1, second - first - 1));
    const bool token = !request.method.empty() && std::all_of(request.method.begin(), request.method.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) != 0;
    });
    // HTTP/1.0 closes the connection unless told otherwise, while 1.1 keeps it open; a
    // "Connection" field below can set this but not clear it.
    request.close = version == "HTTP/1.0";
    return token && request.target.starts_with('/') && (version == "HTTP/1.1" || version == "HTTP/1.0");
}

bool readField(std::string_view line, OriginRequest& request) {
    const auto colon = line.find(':');
    // A space or tab before the colon is refused, which also turns away a field continued on an
    // indented line.
    if (colon == std::string_view::npos || colon == 0 || line.substr(0, colon).find_first_of(" \t") != line.npos) {
        return false;
    }
    const auto name = line.substr(0, colon);
    const auto value = trimmed(line.substr(colon + 1));
    if (sameName(name, "Range")) {
        request.range = std::string(value);
    } else if (sameName(name, "Connection")) {
        request.close = request.close || sameName(value, "close");
    } else if (sameName(name, OriginRequest::passField)) {
        request.pass = std::string(value);
    } else if (sameName(name, "Transfer-Encoding")) {
        // The transfer coding decides where the body ends, so a length is dropped, whether it came
        // before or comes after.
        request.body = true;
        request.bodyLength.reset();
    } else if (sameName(name, "Content-Length")) {
        // Digits only, few enough to fit.
        if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        // Eighteen digits stay below 10^18, which 64 bits hold, so std::stoull cannot overflow.
        const std::uint64_t length = std::stoull(std::string(value));
        // Once a body is announced, another length makes it unknown: 5 and then 5 again leaves
        // `body` set without a bodyLength.
        request.bodyLength = request.body ? std::nullopt : std::optional<std::uint64_t>(length);
        request.body = request.body || length > 0;
    }
    return true;
}

} // namespace

std::optional<std::size_t> OriginRequest::headEnd(std::string_view bytes) {
    const auto end = bytes.find("\r\n\r\n");
    // The 4 bytes of the blank line belong to the head: "GET / HTTP/1.1" with them ends at 18. No
    // value means that more bytes are needed.
    return end == std::string_view::npos ? std::nullopt : std::optional<std::size_t>(end + 4);
}

std::optional<OriginRequest> OriginRequest::read(std::string_view head) {
    if (head.size() > maxHeadBytes || !head.ends_with("\r\n\r\n")) {
        return std::nullopt;
    }
    // Dropping the last line break leaves each line with one of its own, so the search in the loop
    // finds an end every time.
    head.remove_suffix(2);
    OriginRequest request;
    std::size_t fields = 0;
    bool first = true;
    while (!head.empty()) {
        const auto end = head.find("\r\n");
        const auto line = head.substr(0, end);
        head.remove_prefix(end + 2);
        // The request line does not count towards maxFields. A lone carriage return or line feed
        // inside a line is refused here as a control character.
        if (!plain(line) || (!first && ++fields > maxFields)) {
            return std::nullopt;
        }
        if (first ? !readRequestLine(line, request) : !readField(line, request)) {
            return std::nullopt;
        }
        first = false;
    }
    if (first) {
        return std::nullopt;
    }
    return request;
}

} // namespace platform::web
