#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvent::assets::zip {

// Where an archive's central directory lies, as its end tells: the end record and, when a locator
// precedes it, the ZIP64 end record, whose numbers then stand for all. A streamed archive may mark the
// directory's offset as unknown without a ZIP64 record; its directory then ends where the end record
// begins. Archives spanning several disks are refused.
class ZipEndRecord {
public:
    std::size_t directoryOffset = 0;
    std::size_t directorySize = 0;
    std::size_t entryCount = 0;

    // None, with the reason in `failure`, when the end cannot be read or does not fit the archive.
    static std::optional<ZipEndRecord> find(std::span<const std::uint8_t> archive, std::string& failure);

private:
    struct Fields {
        std::uint64_t disk = 0;
        std::uint64_t directoryDisk = 0;
        std::uint64_t entriesHere = 0;
        std::uint64_t entries = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
        // The directory must end by here.
        std::size_t limit = 0;
    };

    static std::optional<Fields> readEnd(std::span<const std::uint8_t> archive, std::size_t at, std::string& failure);
    static std::optional<Fields> readZip64End(std::span<const std::uint8_t> archive, std::size_t locator,
                                              std::string& failure);
    static std::optional<ZipEndRecord> checked(const Fields& fields, std::string& failure);
};

} // namespace quorvent::assets::zip
