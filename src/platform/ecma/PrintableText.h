#pragma once

#include <string>
#include <string_view>

namespace platform::ecma {

// The text as a log line or a terminal may show it: a line break cannot start a line of its own, a terminal
// escape does nothing and a NUL ends nothing. Control characters (C0 but the tab, DEL, C1) are written as
// "\n", "\r" or "\xHH" ("\u009b" for C1); a byte that is not part of well-formed UTF-8 as "\xHH". Text without
// any comes back as it is.
std::string printableText(std::string_view text);

} // namespace platform::ecma
