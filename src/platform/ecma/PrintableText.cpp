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

// The backslash too: otherwise a text holding "\n" reads like an escaped line break.
bool isEscaped(char32_t codePoint) {
    return codePoint == U'\\' || isControl(codePoint) || changesTheLine(codePoint);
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
