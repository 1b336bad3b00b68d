#include "platform/net/ExternalAddress.h"

#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/net/BrowserAddress.h"
#include "platform/net/UrlScheme.h"

#include <system_error>

namespace platform::net {

namespace {

constexpr std::string_view outside = "the file lies outside the application folder";

// The path below the application folder that a file address names, once links are followed.
std::optional<std::filesystem::path> belowApplication(const BrowserAddress& address, std::string& refusal) {
    std::error_code failure;
    const auto folder = std::filesystem::absolute(Folders::application(), failure).lexically_normal();
    const auto file = std::filesystem::path(address.filePath()).lexically_normal();
    std::string ignored;
    if (Folders::application().empty() || failure || !filesystem::ConfinedPath::contains(folder, file, ignored)) {
        refusal = outside;
        return std::nullopt;
    }
    return file.lexically_relative(folder);
}

} // namespace

std::optional<std::string> ExternalAddress::refusal(std::string_view address) {
    std::string refused;
    return normalised(address, refused) ? std::nullopt : std::optional<std::string>(refused);
}

std::optional<std::string> ExternalAddress::normalised(std::string_view address, std::string& refusal) {
    const std::string scheme = net::urlScheme(address);
    if (scheme.empty()) {
        if (BrowserAddress::holdsControl(address)) {
            refusal = "a control character in the address";
            return std::nullopt;
        }
        const char* refused = filesystem::ConfinedPath::lexicalRefusal(address.substr(0, address.find_first_of("?#")));
        if (refused != nullptr) {
            refusal = refused;
            return std::nullopt;
        }
        return std::string(address);
    }
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        refusal = ecma::formatText("scheme {} is not allowed", ecma::inQuotes(scheme));
        return std::nullopt;
    }
    const auto read = BrowserAddress::read(address, refusal);
    if (!read || (read->scheme == "file" && !belowApplication(*read, refusal))) {
        return std::nullopt;
    }
    return read->text();
}

std::optional<std::filesystem::path> ExternalAddress::applicationFile(std::string_view address, std::string& refusal) {
    const auto read = BrowserAddress::read(address, refusal);
    if (!read) {
        return std::nullopt;
    }
    if (read->scheme != "file") {
        refusal = "not a file address";
        return std::nullopt;
    }
    return belowApplication(*read, refusal);
}

} // namespace platform::net
