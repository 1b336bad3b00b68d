/*
 * Converts a string or byte array to and from a marker byte, a U29 length field and the raw bytes.
 * encode() and decode() mirror each other around writeU29() and readU29(). The string "abc"
 * becomes 06 07 61 62 63, where 07 is length 3 shifted left once with the inline flag set. Lengths
 * count bytes, not characters.
 */
#include "platform/amf/Amf3.h"

#include <fmt/format.h>

namespace platform::amf {

namespace {
constexpr std::uint32_t inlineFlag = 1;

// The span borrows the value's own storage, so it must not outlive the value.
std::span<const std::uint8_t> payloadOf(const Amf3Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return {reinterpret_cast<const std::uint8_t*>(text->data()), text->size()};
    }
    return std::get<std::vector<std::uint8_t>>(value);
}
} // namespace

bool Amf3::encode(const Amf3Value& value, std::vector<std::uint8_t>& out, std::string& error) {
    auto payload = payloadOf(value);
    // Checked before the first push, which keeps out unchanged on failure; it also keeps the
    // shifted length within the 29 bits writeU29() can hold.
    if (payload.size() > maxLength) {
        error = fmt::format("AMF3: a length of {} bytes cannot be written (at most {})", payload.size(), maxLength);
        return false;
    }
    out.push_back(std::holds_alternative<std::string>(value) ? stringMarker : byteArrayMarker);
    writeU29(static_cast<std::uint32_t>(payload.size()) << 1 | inlineFlag, out);
    out.insert(out.end(), payload.begin(), payload.end());
    return true;
}

std::optional<Amf3Value> Amf3::decode(std::span<const std::uint8_t> bytes, std::size_t& position, std::string& error) {
    // Work goes on in a copy, because readU29() moves its position even when it fails; the
    // caller's position is set once the whole value is known to be there.
    std::size_t cursor = position;
    if (cursor >= bytes.size()) {
        error = "AMF3: no value (end of data)";
        return std::nullopt;
    }
    const std::uint8_t marker = bytes[cursor++];
    if (marker != stringMarker && marker != byteArrayMarker) {
        error = fmt::format("AMF3: unsupported value type (marker 0x{:02X})", marker);
        return std::nullopt;
    }
    auto field = readU29(bytes, cursor);
    if (!field) {
        error = "AMF3: length cut short";
        return std::nullopt;
    }
    if ((*field & inlineFlag) == 0) {
        error = "AMF3: references are not supported";
        return std::nullopt;
    }
    // Bounded by what is left, so a forged length never allocates more than the input holds.
    const std::size_t length = *field >> 1;
    if (length > bytes.size() - cursor) {
        error = fmt::format("AMF3: value of {} bytes cut short ({} left)", length, bytes.size() - cursor);
        return std::nullopt;
    }
    auto payload = bytes.subspan(cursor, length);
    position = cursor + length;
    if (marker == stringMarker) {
        return Amf3Value(std::in_place_type<std::string>, payload.begin(), payload.end());
    }
    return Amf3Value(std::in_place_type<std::vector<std::uint8_t>>, payload.begin(), payload.end());
}

// Three bytes of seven bits with a continuation flag, then a last byte of eight bits.
void Amf3::writeU29(std::uint32_t value, std::vector<std::uint8_t>& out) {
    // Picks the shortest form. Length 200 gives the field 401, written as 83 11: 401 >> 7 is 3
    // plus the flag, and the low seven bits are 17.
    if (value < 0x80) {
        out.push_back(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000) {
        out.push_back(static_cast<std::uint8_t>(value >> 7 | 0x80));
        out.push_back(static_cast<std::uint8_t>(value & 0x7F));
    } else if (value < 0x200000) {
        out.push_back(static_cast<std::uint8_t>(value >> 14 | 0x80));
        out.push_back(static_cast<std::uint8_t>((value >> 7 & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>(value & 0x7F));
    } else {
        // The last byte carries eight bits, so the shifts are 22, 15 and 8 rather than multiples
        // of seven. 0x200000 becomes 80 C0 80 00.
        out.push_back(static_cast<std::uint8_t>((value >> 22 & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>((value >> 15 & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>((value >> 8 & 0x7F) | 0x80));
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
}

std::optional<std::uint32_t> Amf3::readU29(std::span<const std::uint8_t> bytes, std::size_t& position) {
    std::uint32_t value = 0;
    for (int index = 0; index < 3; ++index) {
        if (position >= bytes.size()) {
            return std::nullopt;
        }
        const std::uint8_t byte = bytes[position++];
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    if (position >= bytes.size()) {
        return std::nullopt;
    }
    // After three flagged bytes the fourth is taken whole, its top bit being data; hence the shift
    // by 8.
    return value << 8 | bytes[position++];
}

} // namespace platform::amf
