/*
 * Converts between characters and the references that stand for them in markup. Decoding finds the
 * ';' near an '&', turns the name between them into a code point and appends that as UTF-8; if a
 * step fails, nothing is appended and the position stays put, which tells the caller to keep the
 * '&' as text. Escaping goes the other way, one byte at a time.
 */
#include "platform/text/HtmlEntities.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

namespace platform::text {

namespace {

// The largest code point takes 10 characters either way, as &#1114111; or &#x10FFFF;, counting the
// '&' and the ';'.
constexpr std::size_t longestReference = 10;

// Expects a code point that codePoint has accepted, so surrogates and values above 0x10FFFF need
// no branch. The lead byte holds the top bits and each later byte six more: 0xA0 becomes C2 A0,
// and 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character a reference name (between '&' and ';') stands for.
std::optional<std::uint32_t> codePoint(std::string_view name) {
    // Names match case-sensitively, so "LT" is unknown. std::less<> lets find take the string_view
    // without building a string.
    static const std::map<std::string, std::uint32_t, std::less<>> named = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    if (const auto it = named.find(name); it != named.end()) {
        return it->second;
    }
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t cp = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
    // The whole of digits must be used, so "#12a" fails, as do "#x" without digits and numbers too
    // big for 32 bits. NUL and surrogates are refused because the result goes into UTF-8 text.
    const bool valid = error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && cp > 0 &&
                       cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    return valid ? std::optional<std::uint32_t>(cp) : std::nullopt;
}

} // namespace

std::size_t HtmlEntities::decodeAt(std::string_view text, std::size_t at, std::string& out) {
    if (at >= text.size() || text[at] != '&') {
        return at;
    }
    // Looks no further than the longest reference, so a long run of '&' stays linear.
    const std::size_t found = text.substr(at, longestReference + 1).find(';');
    if (found == std::string_view::npos) {
        return at;
    }
    const std::size_t semicolon = at + found;
    const auto cp = codePoint(text.substr(at + 1, semicolon - at - 1));
    if (!cp) {
        return at;
    }
    appendUtf8(out, *cp);
    return semicolon + 1;
}

std::string HtmlEntities::decode(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Decoded output is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
        const std::size_t next = decodeAt(text, i, out);
        if (next == i) {
            out += text[i++];
        } else {
            i = next;
        }
    }
    return out;
}

std::string HtmlEntities::escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "<br>";
                break;
            default:
                out += c;
        }
    }
    return out;
}

} // namespace platform::text
