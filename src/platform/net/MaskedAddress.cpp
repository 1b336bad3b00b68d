#include "platform/net/MaskedAddress.h"

#include <algorithm>

namespace platform::net {
namespace {

constexpr std::string_view mask = "***";

// "a=1&b" becomes "a=***&b".
void appendMaskedPairs(std::string& out, std::string_view pairs) {
    while (true) {
        const auto end = pairs.find('&');
        const std::string_view pair = pairs.substr(0, end);
        const auto equals = pair.find('=');
        out += pair.substr(0, equals);
        if (equals != std::string_view::npos) {
            out += '=';
            out += mask;
        }
        if (end == std::string_view::npos) {
            return;
        }
        out += '&';
        pairs.remove_prefix(end + 1);
    }
}

} // namespace

std::string maskedAddress(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    const auto fragment = url.find('#');
    const auto query = url.substr(0, fragment).find('?');
    std::string_view head = url.substr(0, std::min(query, fragment));
    const auto authority = head.find("//");
    if (authority != std::string_view::npos) {
        const auto hostStart = authority + 2;
        const auto hostEnd = head.find('/', hostStart);
        const auto at = head.substr(0, hostEnd).rfind('@');
        if (at != std::string_view::npos && at >= hostStart) {
            out += head.substr(0, hostStart);
            out += mask;
            head.remove_prefix(at);
        }
    }
    out += head;
    if (query != std::string_view::npos) {
        out += '?';
        appendMaskedPairs(out,
                          url.substr(query + 1, fragment == std::string_view::npos ? fragment : fragment - query - 1));
    }
    if (fragment != std::string_view::npos) {
        out += '#';
        appendMaskedPairs(out, url.substr(fragment + 1));
    }
    return out;
}

} // namespace platform::net
