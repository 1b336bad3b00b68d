#include "platform/ecma/PrintableText.h"

#include "platform/ecma/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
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
// combining grapheme joiner, the Hangul fillers, the Khmer inherent vowels, the Mongolian free variation
// selectors and vowel separator, the zero-width space, joiners and word joiner, the invisible operators, the
// deprecated format characters, the variation selectors, the byte order mark, the interlinear annotation marks,
// the shorthand format controls, the musical beams and ties' format controls, the tag characters and the
// supplementary variation selectors.
constexpr struct {
    char32_t first;
    char32_t last;
} invisibleRanges[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200D},
    {0x2060, 0x2064}, {0x206A, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF9, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE007F}, {0xE0100, 0xE01EF},
};

bool isInvisible(char32_t codePoint) {
    return std::ranges::any_of(invisibleRanges,
                               [&](const auto& range) { return codePoint >= range.first && codePoint <= range.last; });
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
