#pragma once

#include <string_view>

namespace platform::ecma {

// The text after its leading white space and line terminators, as the runtime's number readings skip
// them: tab, vertical tab, form feed, space, line feed, carriage return, no-break space, byte-order mark,
// the other Unicode space separators, line and paragraph separators (UTF-8 encoded).
std::string_view skipWhiteSpace(std::string_view text);

// The text without its leading and trailing white space and line terminators (the same set).
std::string_view trimWhiteSpace(std::string_view text);

} // namespace platform::ecma
