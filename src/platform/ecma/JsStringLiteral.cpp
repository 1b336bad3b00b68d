/*
 * Builds the literal in one pass over the code points, each of which is copied, escaped or, when
 * unreadable, replaced. What needsEscape picks decides what appendEscaped has to handle, so the
 * two must be changed together.
 */
#include "platform/ecma/JsStringLiteral.h"

#include "platform/ecma/Utf8.h"

#include <fmt/format.h>

namespace platform::ecma {

namespace {
void appendEscaped(std::string& out, char32_t codePoint) {
    switch (codePoint) {
        case U'"':
            out += "\\\"";
            return;
        case U'\\':
            out += "\\\\";
            return;
        case U'\b':
            out += "\\b";
            return;
        case U'\f':
            out += "\\f";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\r':
            out += "\\r";
            return;
        case U'\t':
            out += "\\t";
            return;
        default:
            fmt::format_to(std::back_inserter(out), "\\u{:04X}", static_cast<std::uint32_t>(codePoint));
    }
}

bool needsEscape(char32_t codePoint) {
    return codePoint < 0x20 || codePoint == 0x7F || codePoint == U'"' || codePoint == U'\\' || codePoint == U'<' ||
           codePoint == U'>' || codePoint == U'&' || codePoint == U'\'' || codePoint == 0x2028 || codePoint == 0x2029;
}
} // namespace

std::string jsStringLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto codePoint = readCodePoint(text, pos);
        if (!codePoint) {
            out += "\\uFFFD";
            // The failed read is stepped over by one byte, so the loop moves on.
            ++pos;
        } else if (needsEscape(*codePoint)) {
            appendEscaped(out, *codePoint);
        } else {
            // The original bytes from start to pos are copied, so no encoding back to UTF-8 is
            // needed.
            out.append(text.substr(start, pos - start));
        }
    }
    out += '"';
    return out;
}

} // namespace platform::ecma
