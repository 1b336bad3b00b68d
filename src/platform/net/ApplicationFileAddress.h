#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The "file://" address of a file of the application folder, named by a relative path from outside.
class ApplicationFileAddress {
public:
    ApplicationFileAddress() = delete;

    // The address of `relative` (a confined relative path, see filesystem::ConfinedPath) with whatever
    // followed the path in it ("?query", "#fragment") kept behind. None, with the reason in `error`, when the
    // path is refused or there is no application folder.
    static std::optional<std::string> resolve(std::string_view relative, std::string& error);
    // The absolute path percent-encoded for an address: every byte but letters, digits and "/-._~".
    static std::string encodedPath(const std::string& path);
};

} // namespace platform::net
