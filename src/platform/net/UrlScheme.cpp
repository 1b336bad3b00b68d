/*
 * Takes the text before the first colon, checks each character and returns it in lower case.
 */
#include "platform/net/UrlScheme.h"

#include <cctype>

namespace platform::net {

std::string urlScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || std::isalpha(static_cast<unsigned char>(url[0])) == 0) {
        return {};
    }
    std::string scheme;
    for (const char c : url.substr(0, colon)) {
        const auto byte = static_cast<unsigned char>(c);
        // One wrong character rejects the whole: "a/b:c" has a slash before its colon and gives an
        // empty result.
        if (std::isalnum(byte) == 0 && c != '+' && c != '-' && c != '.') {
            return {};
        }
        scheme += static_cast<char>(std::tolower(byte));
    }
    return scheme;
}

} // namespace platform::net
