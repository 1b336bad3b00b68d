#pragma once

#include "quorvent/assets/zip/ZipEndRecord.h"
#include "quorvent/assets/zip/ZipEntry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvent::assets::zip {

// Reads the entries of a zip archive from its central directory (names, methods and sizes there are
// authoritative: local headers may carry zero sizes), ZIP64 records and sizes included. Every offset and
// size is checked against the archive: an archive that is truncated, lies about its sizes, lets entries
// overlap, spans disks, holds an entry of 4 GiB or more, is encrypted or uses a method other than stored
// and deflated is refused as a whole; so is one whose entries declare more than the caps below once
// extracted, before anything is allocated for them.
class ZipReader {
public:
    // Far above any file of content, and any archive of it.
    static constexpr std::uint64_t maxEntryBytes = std::uint64_t{256} << 20;
    static constexpr std::uint64_t maxArchiveBytes = std::uint64_t{1} << 30;

    explicit ZipReader(std::span<const std::uint8_t> archive);

    // In central directory order; empty when the archive was refused.
    const std::vector<ZipEntry>& entries() const { return m_entries; }
    // Why the archive was refused.
    const std::optional<std::string>& failure() const { return m_failure; }

private:
    struct Placed {
        std::size_t headerOffset = 0;
        std::size_t dataEnd = 0;
    };
    // What a directory record says, with ZIP64's 64-bit values where the record marks its own unknown.
    struct Sizes {
        std::uint64_t compressed = 0;
        std::uint64_t uncompressed = 0;
        std::uint64_t localOffset = 0;
        std::uint64_t disk = 0;
    };

    bool readDirectory(const ZipEndRecord& directory);
    bool readRecord(std::size_t& at, const ZipEndRecord& directory, std::vector<Placed>& placed);
    static bool readZip64Sizes(std::span<const std::uint8_t> extra, Sizes& sizes);
    bool refuseOverlaps(std::vector<Placed>& placed);
    bool fail(std::string reason);

    std::span<const std::uint8_t> m_archive;
    std::vector<ZipEntry> m_entries;
    std::uint64_t m_extractedBytes = 0;
    std::optional<std::string> m_failure;
};

} // namespace quorvent::assets::zip
