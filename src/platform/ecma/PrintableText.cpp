#include "platform/ecma/PrintableText.h"

#include "platform/ecma/Utf8.h"

#include <fmt/format.h>

#include <iterator>

namespace platform::ecma {

namespace {

bool isControl(char32_t codePoint) {
    return (codePoint < 0x20 && codePoint != U'\t') || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Invisible characters that change how a line shows: line and paragraph separators, which an editor breaks
// the line at, and the bidirectional marks, embeddings, overrides and isolates, which reorder what follows.
bool changesTheLine(char32_t codePoint) {
    return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
           (codePoint >= 0x2028 && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// Characters that show nothing, so that two texts that differ by them look the same: the soft hyphen, the
// combining grapheme joiner, the Hangul fillers, the Mongolian vowel separator, the zero-width space, joiners
// and word joiner, the invisible operators, the deprecated format characters, the byte order mark, the
// interlinear annotation marks and the tag characters.
bool isInvisible(char32_t codePoint) {
    return codePoint == 0x00AD || codePoint == 0x034F || codePoint == 0x115F || codePoint == 0x1160 ||
           codePoint == 0x180E || (codePoint >= 0x200B && codePoint <= 0x200D) ||
           (codePoint >= 0x2060 && codePoint <= 0x2064) || (codePoint >= 0x206A && codePoint <= 0x206F) ||
           codePoint == 0x3164 || codePoint == 0xFEFF || codePoint == 0xFFA0 ||
           (codePoint >= 0xFFF9 && codePoint <= 0xFFFB) || (codePoint >= 0xE0000 && codePoint <= 0xE007F);
}

// The backslash too: otherwise a text holding "\n" reads like an escaped line break.
bool isEscaped(char32_t codePoint) {
    return codePoint == U'\\' || isControl(codePoint) || changesTheLine(codePoint) || isInvisible(codePoint);
}

void appendEscaped(std::string& out, char32_t codePoint) {
    if (codePoint == U'\\') {
        out += "\\\\";
    } else if (codePoint == U'\n') {
        out += "\\n";
    } else if (codePoint == U'\r') {
        out += "\\r";
    } else if (codePoint < 0x80) {
        fmt::format_to(std::back_inserter(out), "\\x{:02x}", static_cast<unsigned>(codePoint));
    } else {
        fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(codePoint));
    }
}

// Where the first character to escape starts; the text's size when none.
std::size_t firstToEscape(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto codePoint = readCodePoint(text, pos);
        if (!codePoint || isEscaped(*codePoint)) {
            return start;
        }
    }
    return text.size();
}

} // namespace

std::string printableText(std::string_view text) {
    std::size_t pos = firstToEscape(text);
    std::string out(text.substr(0, pos));
    if (pos == text.size()) {
        return out;
    }
    out.reserve(text.size() + 16);
    while (pos < text.size()) {
        const std::size_t start = pos;
        const auto codePoint = readCodePoint(text, pos);
        if (!codePoint) {
            fmt::format_to(std::back_inserter(out), "\\x{:02x}", static_cast<unsigned char>(text[pos]));
            ++pos;
        } else if (isEscaped(*codePoint)) {
            appendEscaped(out, *codePoint);
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

} // namespace platform::ecma
