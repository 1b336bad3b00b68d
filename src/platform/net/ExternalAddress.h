#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// What outside input may name where an address is expected (a file to load, a page to show, a page's next
// address): an http or https address with a host, a file address inside the application folder, or a
// relative path that stays inside that folder.
class ExternalAddress {
public:
    ExternalAddress() = delete;

    // Why the address is refused; none when it is accepted.
    static std::optional<std::string> refusal(std::string_view address);
    // The path below Folders::application() that a "file:" address names (its query and fragment left out);
    // none, with the reason in `refusal`, for a file elsewhere or on another machine.
    static std::optional<std::filesystem::path> applicationFile(std::string_view address, std::string& refusal);
};

} // namespace platform::net
