#pragma once

#include <string>
#include <string_view>

namespace platform::ecma {

// The text as a JavaScript string literal in double quotes, for placing a text into code that a page runs:
// whatever the text holds, the literal ends where it began, in a script, in an HTML script block and in an
// HTML attribute. Quotes, backslashes and control characters are escaped, as are the line terminators
// U+2028 and U+2029 and the characters HTML gives a meaning (< > & '), so "</script>" and "<!--" cannot
// end a script block. Bytes that are not well-formed UTF-8 become U+FFFD.
std::string jsStringLiteral(std::string_view text);

} // namespace platform::ecma
