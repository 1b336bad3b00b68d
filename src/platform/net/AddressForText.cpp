/*
 * Builds its text by cutting at the first "?" or "#", then copying scheme, authority and path
 * without what precedes the authority's last "@"; text without "://" passes with only the cut.
 */
#include "platform/net/AddressForText.h"

namespace platform::net {

std::string addressForText(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const auto authorityStart = url.find("://");
    if (authorityStart == std::string_view::npos) {
        return std::string(url);
    }
    const auto pathStart = url.find('/', authorityStart + 3);
    const std::string_view authority = url.substr(authorityStart + 3, pathStart - (authorityStart + 3));
    // Searching backwards makes "u:p@x@host" leave just "host".
    const auto credentialsEnd = authority.rfind('@');
    std::string text(url.substr(0, authorityStart + 3));
    text += credentialsEnd == std::string_view::npos ? authority : authority.substr(credentialsEnd + 1);
    if (pathStart != std::string_view::npos) {
        text += url.substr(pathStart);
    }
    return text;
}

} // namespace platform::net
