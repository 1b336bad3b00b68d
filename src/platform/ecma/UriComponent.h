#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ecma {

// The runtime's encodeURIComponent over UTF-8 text: letters, digits and - _ . ! ~ * ' ( ) stay, every
// other code point becomes the "%XX" escapes of its UTF-8 bytes (upper-case hexadecimal). None when the
// text is not well-formed UTF-8, where the runtime raises a URI error.
std::optional<std::string> encodeURIComponent(std::string_view text);

// The runtime's decodeURIComponent: every "%XX" escape sequence is turned back into its bytes. None when
// an escape is malformed (a "%" not followed by two hexadecimal digits) or the escaped bytes are not one
// well-formed UTF-8 code point, where the runtime raises a URI error.
std::optional<std::string> decodeURIComponent(std::string_view text);

} // namespace platform::ecma
