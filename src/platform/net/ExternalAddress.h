#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// What outside input may name where an address is expected (a file to load, a page to show, a page's next
// address, each request a page makes): an http or https address with a host, a file address inside the
// application folder, or a relative path that stays inside that folder. Web and file addresses are read as
// the browser reads them (BrowserAddress): a tab, a line break, a "\" or a "%2e%2e" leads nowhere else
// than the browser would go; a file address's path is inside the folder also once links are followed. A
// relative path is a file's name as written (ApplicationFileAddress encodes it whole): one holding a
// control character is refused.
class ExternalAddress {
public:
    ExternalAddress() = delete;

    // Why the address is refused; none when it is accepted.
    static std::optional<std::string> refusal(std::string_view address);
    // The address to hand to the browser: a web or file address as the browser writes it back once read (so
    // that what was checked is what the browser reads), a relative path as it is. None, with the reason in
    // `refusal`, when refused.
    static std::optional<std::string> normalised(std::string_view address, std::string& refusal);
    // The path below Folders::application() that a "file:" address names (its query and fragment left out);
    // none, with the reason in `refusal`, for a file elsewhere or on another machine.
    static std::optional<std::filesystem::path> applicationFile(std::string_view address, std::string& refusal);
};

} // namespace platform::net
