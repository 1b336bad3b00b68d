#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvent::assets::zip {

// The little-endian fields of zip records; the caller has checked that they lie inside the span.
class LittleEndian {
public:
    LittleEndian() = delete;

    static std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at) {
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    static std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
        return static_cast<std::uint32_t>(u16(bytes, at)) | (static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16);
    }
    static std::uint64_t u64(std::span<const std::uint8_t> bytes, std::size_t at) {
        return static_cast<std::uint64_t>(u32(bytes, at)) | (static_cast<std::uint64_t>(u32(bytes, at + 4)) << 32);
    }
};

} // namespace quorvent::assets::zip
