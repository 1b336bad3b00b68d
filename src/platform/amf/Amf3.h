#pragma once

#include "platform/amf/Amf3Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::amf {

// The subset of AMF3 that files of the device cache hold: one String (marker 0x06) or ByteArray (0x0C) value,
// written inline with its length in a U29 field (length * 2 + 1). Every other marker and every reference is
// refused.
class Amf3 {
public:
    static constexpr std::uint8_t stringMarker = 0x06;
    static constexpr std::uint8_t byteArrayMarker = 0x0C;
    // The largest length an inline U29 field can carry (28 bits).
    static constexpr std::size_t maxLength = (std::size_t{1} << 28) - 1;

    // Appends the encoded value to `out`; false (with `out` unchanged) when it is longer than maxLength.
    static bool encode(const Amf3Value& value, std::vector<std::uint8_t>& out, std::string& error);

    // Reads one value at `position` and moves `position` past it. None, with the reason in `error` and
    // `position` unchanged, for an unsupported marker, a reference, or a value cut short.
    static std::optional<Amf3Value> decode(std::span<const std::uint8_t> bytes, std::size_t& position,
                                           std::string& error);

private:
    static void writeU29(std::uint32_t value, std::vector<std::uint8_t>& out);
    static std::optional<std::uint32_t> readU29(std::span<const std::uint8_t> bytes, std::size_t& position);
};

} // namespace platform::amf
