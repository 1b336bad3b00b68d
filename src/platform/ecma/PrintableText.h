#pragma once

#include <string>
#include <string_view>

namespace platform::ecma {

// The text as a log line or a terminal may show it: a line break cannot start a line of its own, a terminal
// escape does nothing, a NUL ends nothing and nothing reorders or breaks the line where it is shown. Control
// characters (C0 but the tab, DEL, C1) are written as "\n", "\r" or "\xHH" ("\u009b" for C1); the line and
// paragraph separators, the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) and the characters that show nothing (U+00AD, U+034F, U+115F, U+1160, U+17B4, U+17B5, U+180B to
// U+180F, U+200B to U+200D, U+2060 to U+2064, U+206A to U+206F, U+3164, U+FE00 to U+FE0F, U+FEFF, U+FFA0, U+FFF9
// to U+FFFB, U+1BCA0 to U+1BCA3, U+1D173 to U+1D17A, U+E0000 to U+E007F, U+E0100 to U+E01EF) as "\u" and
// the code in at least four hex digits ("\u200b", "\ue0041"); a backslash as "\\", so that an escape always
// comes from here; a byte that is not part of well-formed UTF-8 as "\xHH". Text without any comes back as it is.
std::string printableText(std::string_view text);

} // namespace platform::ecma
