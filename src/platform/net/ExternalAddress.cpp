#include "platform/net/ExternalAddress.h"

#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/UriComponent.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/web/UrlScheme.h"

#include <system_error>

namespace platform::net {

std::optional<std::string> ExternalAddress::refusal(std::string_view address) {
    const std::string scheme = web::urlScheme(address);
    if (scheme.empty()) {
        const char* refused = filesystem::ConfinedPath::lexicalRefusal(address.substr(0, address.find_first_of("?#")));
        return refused == nullptr ? std::nullopt : std::optional<std::string>(refused);
    }
    if (scheme == "http" || scheme == "https") {
        const auto rest = address.substr(scheme.size() + 1);
        if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
            return "no host in address";
        }
        return std::nullopt;
    }
    if (scheme == "file") {
        std::string refused;
        return applicationFile(address, refused) ? std::nullopt : std::optional<std::string>(refused);
    }
    return ecma::formatText("scheme {} is not allowed", ecma::inQuotes(scheme));
}

std::optional<std::filesystem::path> ExternalAddress::applicationFile(std::string_view address, std::string& refusal) {
    // "file:///path" or "file://localhost/path": any other host, or none, is no file of this machine.
    constexpr std::string_view localHost = "localhost";
    auto path = address.substr(address.find(':') + 1);
    path = path.substr(0, path.find_first_of("?#"));
    if (path.starts_with("//")) {
        path.remove_prefix(2);
        if (path.starts_with(localHost)) {
            path.remove_prefix(localHost.size());
        }
    }
    const auto decoded = ecma::decodeURIComponent(path);
    if (!decoded || !decoded->starts_with('/')) {
        refusal = "not a file of this machine";
        return std::nullopt;
    }
    std::error_code failure;
    const auto folder = std::filesystem::absolute(Folders::application(), failure).lexically_normal();
    auto relative = std::filesystem::path(*decoded).lexically_normal().lexically_relative(folder);
    if (Folders::application().empty() || failure || relative.empty() || *relative.begin() == ".." || relative == ".") {
        refusal = "the file lies outside the application folder";
        return std::nullopt;
    }
    return relative;
}

} // namespace platform::net
