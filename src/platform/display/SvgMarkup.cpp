/*
 * Screens a picture's raw text for markup that XML parsers may read differently, and gives the
 * reason for the first refusal met. Zero bytes, the byte order mark, the first character and the
 * XML declaration are looked at in that order; then one pass stops at each '<' or '&' outside
 * comments and CDATA sections. A null result means that no refusal applied, not that the text is
 * well formed.
 */
#include "platform/display/SvgMarkup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace platform::display {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view blanks = " \t\r\n";

// Whether an XML declaration names no encoding or UTF-8.
bool declaresUtf8(std::string_view declaration) {
    const auto at = declaration.find("encoding");
    if (at == std::string_view::npos) {
        return true;
    }
    auto value = declaration.substr(at + std::string_view("encoding").size());
    value.remove_prefix(std::min(value.find_first_not_of(blanks), value.size()));
    if (!value.starts_with('=')) {
        return false;
    }
    // The search from 1 steps over the '='; nothing after it leaves the value empty, which the
    // next line must test before calling front().
    value.remove_prefix(std::min(value.find_first_not_of(blanks, 1), value.size()));
    const auto end = value.empty() ? std::string_view::npos : value.find(value.front(), 1);
    if ((!value.starts_with('"') && !value.starts_with('\'')) || end == std::string_view::npos) {
        return false;
    }
    std::string name(value.substr(1, end - 1));
    std::ranges::transform(name, name.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return name == "utf-8" || name == "utf8";
}

// Whether the text after a '&' is a character reference or one of XML's five entities: without a document
// type nothing else is defined, and pugixml would keep it as text where libxml2 refuses or expands it.
bool plainReference(std::string_view text) {
    static constexpr std::array<std::string_view, 5> predefined{"lt;", "gt;", "amp;", "apos;", "quot;"};
    // Each name holds its ';', so "&amp" without one does not match.
    if (std::ranges::any_of(predefined, [text](std::string_view name) { return text.starts_with(name); })) {
        return true;
    }
    const bool hex = text.starts_with("#x");
    if (!hex && !text.starts_with('#')) {
        return false;
    }
    const auto digits = text.substr(hex ? 2 : 1);
    const auto end = std::ranges::find_if_not(digits, [hex](char c) {
        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
    });
    // At least one digit and a closing ';' are needed: "#65;" and "#x41;" pass, "#;" and "#x41" do
    // not.
    return end != digits.begin() && end != digits.end() && *end == ';';
}

} // namespace

const char* SvgMarkup::refusal(std::string_view text) {
    // libxml2 tells UTF-16, UCS-4 and EBCDIC by the first bytes, and only UTF-16 and UCS-4 hold zero bytes.
    if (text.find('\0') != std::string_view::npos) {
        return "an encoding other than UTF-8 (a zero byte)";
    }
    if (text.starts_with(byteOrderMark)) {
        text.remove_prefix(byteOrderMark.size());
    }
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return nullptr;
    }
    if (text[first] != '<') {
        return "text before its first tag";
    }
    std::size_t at = 0;
    // The blank after "<?xml" tells a declaration from "<?xml-stylesheet", which the scan below
    // refuses as a processing instruction, as it does a declaration with blanks before it.
    if (text.starts_with("<?xml") && text.size() > 5 && blanks.find(text[5]) != std::string_view::npos) {
        at = text.find("?>");
        if (at == std::string_view::npos) {
            return nullptr;
        }
        // From here `at` stands on the "?>", so the scan does not meet the declaration's own "<?".
        if (!declaresUtf8(text.substr(0, at))) {
            return "an encoding other than UTF-8";
        }
    }
    while ((at = text.find_first_of("<&", at)) != std::string_view::npos) {
        const auto rest = text.substr(at);
        if (rest.starts_with('&')) {
            if (!plainReference(rest.substr(1))) {
                return "an entity reference (only a character's and XML's five are read)";
            }
            // Stepping one character is enough, as an accepted reference holds no further '<' or
            // '&'.
            ++at;
        } else if (rest.starts_with("<!--") || rest.starts_with("<![CDATA[")) {
            const bool comment = rest.starts_with("<!--");
            // The search starts past the opener (4 or 9 characters), so "<!-->" does not close
            // itself. This branch must precede the one for "<!", which both openers also match.
            const auto end = text.find(comment ? "-->" : "]]>", at + (comment ? 4 : 9));
            if (end == std::string_view::npos) {
                return nullptr;
            }
            at = end + 3;
        } else if (rest.starts_with("<!")) {
            return "a document type or entity declaration (<!...)";
        } else if (rest.starts_with("<?")) {
            return "a processing instruction (<?...?>)";
        } else {
            // An ordinary tag is not skipped whole, so references in its attribute values are
            // checked too.
            ++at;
        }
    }
    return nullptr;
}

} // namespace platform::display
