#include "platform/net/ApplicationOrigin.h"

#include "platform/Folders.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/net/AddressPolicy.h"

#include <fmt/format.h>

#include <cctype>

namespace platform::net {

namespace {
// The path percent-encoded for an address: every byte but letters, digits and "/-._~", so that the browser reads
// no dot segment, separator or escape into it that the name does not hold.
std::string encodedPath(std::string_view path) {
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += fmt::format("%{:02X}", byte);
        }
    }
    return encoded;
}
} // namespace

std::optional<std::string> ApplicationOrigin::address(std::string_view relative, std::string& error) {
    const auto folder = Folders::application();
    if (folder.empty()) {
        error = "no application folder for a relative address";
        return std::nullopt;
    }
    // A relative address's own rules first: no control character (the browser drops a tab from the query).
    if (const auto refused = AddressPolicy::refusal(AddressUse::page, relative)) {
        error = "path refused: " + *refused;
        return std::nullopt;
    }
    const auto end = relative.find_first_of("?#");
    const std::string_view path = relative.substr(0, end);
    if (!filesystem::ConfinedPath::resolve(folder, path, error)) {
        return std::nullopt;
    }
    const std::string_view rest = end == std::string_view::npos ? std::string_view() : relative.substr(end);
    return std::string(origin) + "/" + encodedPath(path) + std::string(rest);
}

} // namespace platform::net
