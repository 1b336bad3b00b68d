#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace web::impl {

// What a full-screen page asks of the game by trying to open an address: the first piece of the address's
// query (between its first and second "?", pieces joined by "&") is the keyword, in lower case, and the
// other pieces, joined again by "&", its data, untouched. "x?CloseView&score=3&ok=1" is the keyword
// "closeview" with the data "score=3&ok=1"; "x?closeview" has no data.
class KeywordCall {
public:
    // Longer addresses are not followed and not read.
    static constexpr std::size_t maxAddressLength = 256 * 1024;

    // None when the address has no "?".
    static std::optional<KeywordCall> read(std::string_view address);

    std::string keyword;
    std::optional<std::string> data;
};

} // namespace web::impl
