/*
 * Cuts names and CSS text into pieces that can be compared byte by byte, keeping no state. CSS
 * goes first through readable, which lowers it and blanks its comments, then to declarations,
 * which finds a property by plain search and so needs its name in lower case. Names, trimmed text
 * and declared values are views, valid only while the text they were cut from lives.
 */
#include "platform/display/SvgCostCss.h"

#include <algorithm>

namespace platform::display {

std::string_view SvgCostCss::localName(const char* name) {
    const std::string_view text(name);
    const auto colon = text.find(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

std::string SvgCostCss::lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return out;
}

bool SvgCostCss::inIdentifier(char c) {
    // Bytes from 0x80 on count, since CSS lets non-ASCII characters stand in a name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string_view SvgCostCss::trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string SvgCostCss::readable(std::string_view style) {
    const std::string lower = lowered(style);
    const std::string_view text(lower);
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto rest = text.substr(at);
        std::size_t end = at + 1;
        if (rest.starts_with("/*")) {
            // An unclosed comment runs to the end: npos gives way to size - 2, and adding 2 lands
            // on size.
            end = std::min(text.find("*/", at + 2), text.size() - 2) + 2;
            out += ' ';
            at = end;
            continue;
        }
        if (rest.front() == '"' || rest.front() == '\'') {
            end =
                std::min(text.find_first_of(std::string{rest.front(), '\n', '\r', '\f'}, at + 1), text.size() - 1) + 1;
        } else if (rest.starts_with("url(") && (at == 0 || !inIdentifier(text[at - 1]))) {
            const auto first = std::min(text.find_first_not_of(" \t\r\n", at + 4), text.size());
            end = first < text.size() && (text[first] == '"' || text[first] == '\'')
                      ? first
                      : std::min(text.find(')', first), text.size() - 1) + 1;
        }
        out += text.substr(at, end - at);
        at = end;
    }
    return out;
}

void SvgCostCss::declarations(std::string_view css, std::string_view property,
                              const std::function<void(std::string_view)>& value) {
    for (auto at = css.find(property); at != std::string_view::npos; at = css.find(property, at + 1)) {
        const auto colon = std::min(css.find_first_not_of(" \t\r\n", at + property.size()), css.size());
        // A search for "width" also hits "stroke-width", ruled out by the '-' before it.
        if ((at > 0 && inIdentifier(css[at - 1])) || colon == css.size() || css[colon] != ':') {
            continue;
        }
        const auto end = std::min(css.find_first_of(";:{}", colon + 1), css.size());
        value(css.substr(colon + 1, end - colon - 1));
    }
}

} // namespace platform::display
