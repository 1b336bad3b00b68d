#pragma once

#include <cstdint>
#include <span>

namespace quorvent::assets::zip {

// The CRC-32 of zip entries (reflected polynomial 0xEDB88320), continued from `crc` as zlib's crc32
// does, so that update(update(0, a), b) is the CRC of a then b. Where the processor multiplies without
// carries, 16 bytes are folded at a time: checking an entry then costs little beside inflating it.
class Crc32 {
public:
    Crc32() = delete;

    static std::uint32_t update(std::uint32_t crc, std::span<const std::uint8_t> bytes);
};

} // namespace quorvent::assets::zip
