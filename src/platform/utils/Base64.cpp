#include "platform/utils/Base64.h"

#include <array>

namespace platform::utils {

namespace {
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t notInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> values() {
    std::array<std::uint8_t, 256> table{};
    table.fill(notInAlphabet);
    for (std::size_t index = 0; index < alphabet.size(); ++index) {
        table[static_cast<unsigned char>(alphabet[index])] = static_cast<std::uint8_t>(index);
    }
    return table;
}
} // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    std::string text(encodedSize(bytes.size()), '=');
    std::size_t out = 0;
    std::size_t at = 0;
    // Written in place: a page's file may be megabytes long.
    for (; at + 3 <= bytes.size(); at += 3, out += 4) {
        const std::uint32_t bits =
            (std::uint32_t{bytes[at]} << 16) | (std::uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
        text[out] = alphabet[bits >> 18];
        text[out + 1] = alphabet[(bits >> 12) & 0x3F];
        text[out + 2] = alphabet[(bits >> 6) & 0x3F];
        text[out + 3] = alphabet[bits & 0x3F];
    }
    const std::size_t left = bytes.size() - at;
    if (left > 0) {
        const std::uint32_t bits =
            (std::uint32_t{bytes[at]} << 16) | (left == 2 ? std::uint32_t{bytes[at + 1]} << 8 : 0);
        text[out] = alphabet[bits >> 18];
        text[out + 1] = alphabet[(bits >> 12) & 0x3F];
        if (left == 2) {
            text[out + 2] = alphabet[(bits >> 6) & 0x3F];
        }
    }
    return text;
}

std::size_t Base64::encodedSize(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    static constexpr auto table = values();
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::string_view digits = text.substr(0, text.size() - padding);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char digit : digits) {
        const std::uint8_t value = table[static_cast<unsigned char>(digit)];
        if (value == notInAlphabet) {
            return std::nullopt;
        }
        bits = (bits << 6) | value;
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> count));
            bits &= (1U << count) - 1;
        }
    }
    return bytes;
}

} // namespace platform::utils
