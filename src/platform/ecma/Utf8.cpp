#include "platform/ecma/Utf8.h"

namespace platform::ecma {
namespace {

struct SequenceShape {
    std::size_t length;
    char32_t leadBits;
    char32_t smallest; // below this the sequence is overlong
};

std::optional<SequenceShape> shapeOf(unsigned char lead) {
    if (lead < 0x80) {
        return SequenceShape{1, lead, 0};
    }
    if ((lead & 0xE0) == 0xC0) {
        return SequenceShape{2, lead & 0x1Fu, 0x80};
    }
    if ((lead & 0xF0) == 0xE0) {
        return SequenceShape{3, lead & 0x0Fu, 0x800};
    }
    if ((lead & 0xF8) == 0xF0) {
        return SequenceShape{4, lead & 0x07u, 0x10000};
    }
    return std::nullopt;
}

} // namespace

std::size_t utf8SequenceLength(unsigned char lead) {
    const auto shape = shapeOf(lead);
    return shape ? shape->length : 0;
}

std::optional<char32_t> readCodePoint(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) {
        return std::nullopt;
    }
    const auto shape = shapeOf(static_cast<unsigned char>(text[pos]));
    if (!shape || text.size() - pos < shape->length) {
        return std::nullopt;
    }
    char32_t codePoint = shape->leadBits;
    for (std::size_t i = 1; i < shape->length; ++i) {
        const auto continuation = static_cast<unsigned char>(text[pos + i]);
        if ((continuation & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (continuation & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < shape->smallest || surrogate || codePoint > 0x10FFFF) {
        return std::nullopt;
    }
    pos += shape->length;
    return codePoint;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t characters = 0; characters < count && pos < text.size(); ++characters) {
        if (!readCodePoint(text, pos)) {
            ++pos;
        }
    }
    return text.substr(0, pos);
}

} // namespace platform::ecma
