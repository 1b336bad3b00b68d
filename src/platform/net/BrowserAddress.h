#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// A web (http, https) or file address read as the browser reads it, for AddressPolicy: the URL standard's rules for
// these "special" schemes. Control characters and blanks are taken off both ends and tabs and line breaks out of the
// middle, "\" is a "/", and the path's "." and ".." segments, also spelt with "%2e", are resolved as the browser
// resolves them (a ".." at the root stays there). Where the browser's reading would lean on more than that, the address
// is refused: another control character, a web address whose "//" and host are not plainly there, a file address on
// another host, with a drive letter ("C:", "C|") or with a "/" or a zero byte percent-encoded in its path (the file's
// name would hold a path of its own).
struct BrowserAddress {
    // The address of the scheme given (as AddressPolicy read it), a file address or a web one; none, with the
    // reason in `refusal`, for one the browser's reading of which is not plain (see above).
    static std::optional<BrowserAddress> read(std::string_view address, std::string_view scheme, bool file,
                                              std::string& refusal);
    // Whether the text holds a control character (below U+0020, or U+007F).
    static bool holdsControl(std::string_view text);

    // The address as the browser writes it back: reading it again gives the same address.
    [[nodiscard]] std::string text() const;
    // A file address's path on this machine, its percent escapes decoded.
    [[nodiscard]] std::string filePath() const;
    // A web address's host in lower case, without user information or port.
    [[nodiscard]] std::string host() const;
    // Whether a segment of the path, percent-decoded, holds a "/" or a zero byte: a file's name would hold a path
    // of its own.
    [[nodiscard]] bool holdsEncodedSeparator() const;

    // In lower case.
    std::string scheme;
    // A web address's user information, host and port as written; empty for a file of this machine.
    std::string authority;
    // The path's segments, dot segments resolved, percent escapes kept.
    std::vector<std::string> segments;
    // The query and fragment as written: "?..." and "#...", or empty.
    std::string rest;
};

} // namespace platform::net
