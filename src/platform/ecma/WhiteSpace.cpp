#include "platform/ecma/WhiteSpace.h"

#include "platform/ecma/Utf8.h"

namespace platform::ecma {
namespace {

bool isWhiteSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

} // namespace

std::string_view skipWhiteSpace(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const auto codePoint = readCodePoint(text, next);
        if (!codePoint || !isWhiteSpace(*codePoint)) {
            break;
        }
        pos = next;
    }
    return text.substr(pos);
}

std::string_view trimWhiteSpace(std::string_view text) {
    text = skipWhiteSpace(text);
    std::size_t end = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto codePoint = readCodePoint(text, pos);
        if (!codePoint) {
            // A broken sequence is no white space: keep its byte.
            end = ++pos;
        } else if (!isWhiteSpace(*codePoint)) {
            end = pos;
        }
    }
    return text.substr(0, end);
}

} // namespace platform::ecma
