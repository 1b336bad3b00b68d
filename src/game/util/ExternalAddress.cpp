/*
 * Decides whether an address may be used, giving the reason when it may not and nothing when it
 * may. The scheme picks the rule: relative addresses are checked as confined paths, web addresses
 * for a host, file addresses for lying inside the application folder, and other schemes are
 * refused.
 */
#include "game/util/ExternalAddress.h"

#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/StringCase.h"
#include "platform/ecma/UriComponent.h"
#include "platform/filesystem/ConfinedPath.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace util {

namespace {

// The scheme of an absolute address, lower-cased; none for a relative one.
std::optional<std::string> schemeOf(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0]))) {
        return std::nullopt;
    }
    // A character no scheme can hold makes the address relative: "a/b:c" has none, while "C:/x"
    // has the scheme "c" and is refused later.
    for (const char c : address.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
    }
    return platform::ecma::toLowerCase(address.substr(0, colon));
}

} // namespace

std::optional<std::string> ExternalAddress::refusal(std::string_view address) {
    const auto scheme = schemeOf(address);
    if (!scheme) {
        const char* refused =
            platform::filesystem::ConfinedPath::lexicalRefusal(address.substr(0, address.find_first_of("?#")));
        return refused == nullptr ? std::nullopt : std::optional<std::string>(refused);
    }
    if (*scheme == "http" || *scheme == "https") {
        const auto rest = address.substr(scheme->size() + 1);
        if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
            return "no host in address";
        }
        return std::nullopt;
    }
    if (*scheme == "file") {
        return fileRefusal(address);
    }
    return platform::ecma::formatText("scheme {} is not allowed", platform::ecma::inQuotes(*scheme));
}

std::optional<std::string> ExternalAddress::fileRefusal(std::string_view address) {
    // "file:///path" or "file://localhost/path": any other host, or none, is no file of this machine.
    constexpr std::string_view localHost = "localhost";
    auto path = address.substr(address.find(':') + 1);
    // Cut before decoding, so that an encoded "%3F" stays part of the file name.
    path = path.substr(0, path.find_first_of("?#"));
    if (path.starts_with("//")) {
        path.remove_prefix(2);
        if (path.starts_with(localHost)) {
            path.remove_prefix(localHost.size());
        }
    }
    const auto decoded = platform::ecma::decodeURIComponent(path);
    if (!decoded || !decoded->starts_with('/')) {
        return "not a file of this machine";
    }
    std::error_code failure;
    const auto folder = std::filesystem::absolute(platform::Folders::application(), failure).lexically_normal();
    // Normalised after decoding, so encoded dots count too: with the folder /app, "/app/%2e%2e/x"
    // becomes /x, relative "../x", and is refused. The folder itself gives "." and is refused as
    // well.
    const auto relative = std::filesystem::path(*decoded).lexically_normal().lexically_relative(folder);
    if (platform::Folders::application().empty() || failure || relative.empty() || *relative.begin() == ".." ||
        relative == ".") {
        return "the file lies outside the application folder";
    }
    return std::nullopt;
}

} // namespace util
