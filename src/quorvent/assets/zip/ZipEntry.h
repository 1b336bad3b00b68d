#pragma once

#include "platform/utils/ByteArray.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quorvent::assets::zip {

// One file of a zip archive as its central directory describes it. `data` views the stored bytes
// inside the archive, which must outlive the entry.
class ZipEntry {
public:
    static constexpr std::uint16_t stored = 0;
    static constexpr std::uint16_t deflated = 8;

    // The entry's bytes (inflated when compressed), or null with the reason in `failure`: damaged
    // deflate data, a size other than declared, or a CRC-32 that does not match.
    struct Contents {
        std::shared_ptr<platform::utils::ByteArray> bytes;
        std::string failure;
    };

    // The name exactly as stored.
    std::string fileName;
    std::uint16_t method = stored;
    std::uint32_t crc32 = 0;
    std::uint32_t uncompressedSize = 0;
    std::span<const std::uint8_t> data;

    // Raw DEFLATE data.
    bool compressed() const { return method == deflated; }
    Contents read() const;

private:
    Contents inflate() const;
    Contents copyStored() const;
    Contents checked(std::shared_ptr<platform::utils::ByteArray> bytes) const;
};

} // namespace quorvent::assets::zip
