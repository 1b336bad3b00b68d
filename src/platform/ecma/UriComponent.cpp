#include "platform/ecma/UriComponent.h"

#include "platform/ecma/Utf8.h"

#include <cstring>

namespace platform::ecma {
namespace {

bool staysUnescaped(char c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    return letter || digit || (c != '\0' && std::strchr("-_.!~*'()", c) != nullptr);
}

void appendEscape(std::string& out, unsigned char byte) {
    constexpr char hexDigits[] = "0123456789ABCDEF";
    out += '%';
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0x0F];
}

std::optional<unsigned char> hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned char>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned char>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned char>(c - 'A' + 10);
    }
    return std::nullopt;
}

// The byte of the escape "%XX" at `pos`, or none when there is no well-formed escape there.
std::optional<unsigned char> escapedByte(std::string_view text, std::size_t pos) {
    if (pos + 3 > text.size() || text[pos] != '%') {
        return std::nullopt;
    }
    const auto high = hexValue(text[pos + 1]);
    const auto low = hexValue(text[pos + 2]);
    if (!high || !low) {
        return std::nullopt;
    }
    return static_cast<unsigned char>((*high << 4) | *low);
}

// Decodes the run of escapes for one code point starting at `pos` into `out`; moves `pos` past it.
bool decodeEscapedCodePoint(std::string_view text, std::size_t& pos, std::string& out) {
    const auto lead = escapedByte(text, pos);
    if (!lead) {
        return false;
    }
    const std::size_t length = utf8SequenceLength(*lead);
    if (length == 0) {
        return false;
    }
    std::string bytes(1, static_cast<char>(*lead));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = escapedByte(text, pos + 3 * i);
        if (!next) {
            return false;
        }
        bytes += static_cast<char>(*next);
    }
    std::size_t checked = 0;
    if (!readCodePoint(bytes, checked)) {
        return false;
    }
    out += bytes;
    pos += 3 * length;
    return true;
}

} // namespace

std::optional<std::string> encodeURIComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (!readCodePoint(text, pos)) {
            return std::nullopt;
        }
        if (pos - start == 1 && staysUnescaped(text[start])) {
            out += text[start];
            continue;
        }
        for (std::size_t i = start; i < pos; ++i) {
            appendEscape(out, static_cast<unsigned char>(text[i]));
        }
    }
    return out;
}

std::optional<std::string> decodeURIComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '%') {
            out += text[pos++];
            continue;
        }
        if (!decodeEscapedCodePoint(text, pos, out)) {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace platform::ecma
