#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utils {

// Base64 text (RFC 4648, the standard alphabet) to bytes and back.
class Base64 {
public:
    Base64() = delete;

    // The text of the bytes, padded to a multiple of four characters.
    static std::string encode(std::span<const std::uint8_t> bytes);
    // How long the text of `bytes` bytes is.
    static std::size_t encodedSize(std::size_t bytes);

    // The bytes; none for text that is not Base64: a character outside the alphabet, a length that is not a
    // multiple of four, or padding anywhere but in the last one or two places.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

} // namespace platform::utils
