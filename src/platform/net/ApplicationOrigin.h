#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The https origin at which web views show the files of the application folder, so that the pages shipped with the
// content run as the pages of a site do: module scripts, fetches of their own files and workers of their own folder,
// none of which a file's page may have. Its host lies in the reserved domain "invalid", which no name server knows,
// and the browser is told never to look it up: it reads the origin from a server of ours (web::OriginServer), which
// answers only the requests the page's request check (web::PageRequests) let through.
class ApplicationOrigin {
public:
    ApplicationOrigin() = delete;

    static constexpr std::string_view host = "application.invalid";
    static constexpr std::string_view origin = "https://application.invalid";

    // The address at the origin of `relative` (a confined relative path, see filesystem::ConfinedPath) with
    // whatever followed the path in it ("?query", "#fragment") kept behind. None, with the reason in `error`, when
    // the path is refused or there is no application folder.
    static std::optional<std::string> address(std::string_view relative, std::string& error);
};

} // namespace platform::net
