#include "quorvent/assets/zip/ZipReader.h"

#include "quorvent/assets/zip/LittleEndian.h"

#include "platform/ecma/FormatText.h"

#include <algorithm>
#include <utility>

namespace quorvent::assets::zip {

namespace {

constexpr std::uint32_t directorySignature = 0x02014b50;
constexpr std::uint32_t localSignature = 0x04034b50;
constexpr std::size_t directoryRecordSize = 46;
constexpr std::size_t localHeaderSize = 30;
constexpr std::uint16_t encryptedFlags = 0x0001 | 0x0040 | 0x2000;
constexpr std::uint32_t unknown32 = 0xFFFFFFFF;
constexpr std::uint16_t zip64ExtraId = 0x0001;

using platform::ecma::formatText;
using platform::ecma::inQuotes;

std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return LittleEndian::u16(bytes, at);
}

std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return LittleEndian::u32(bytes, at);
}

// The data of the extra field `id`, or none when the extra fields hold no such field whole.
std::optional<std::span<const std::uint8_t>> extraField(std::span<const std::uint8_t> extra, std::uint16_t id) {
    for (std::size_t at = 0; extra.size() - at >= 4;) {
        const std::size_t size = u16(extra, at + 2);
        if (extra.size() - at - 4 < size) {
            return std::nullopt;
        }
        if (u16(extra, at) == id) {
            return extra.subspan(at + 4, size);
        }
        at += 4 + size;
    }
    return std::nullopt;
}

} // namespace

ZipReader::ZipReader(std::span<const std::uint8_t> archive) : m_archive(archive) {
    std::string failure;
    const auto end = ZipEndRecord::find(m_archive, failure);
    if (!end) {
        fail(std::move(failure));
    } else if (!readDirectory(*end)) {
        m_entries.clear();
    }
}

bool ZipReader::fail(std::string reason) {
    m_failure = std::move(reason);
    return false;
}

bool ZipReader::readDirectory(const ZipEndRecord& directory) {
    m_entries.reserve(directory.entryCount);
    std::vector<Placed> placed;
    placed.reserve(directory.entryCount);
    std::size_t at = directory.directoryOffset;
    for (std::size_t i = 0; i < directory.entryCount; ++i) {
        if (!readRecord(at, directory, placed)) {
            return false;
        }
    }
    return refuseOverlaps(placed);
}

bool ZipReader::readRecord(std::size_t& at, const ZipEndRecord& directory, std::vector<Placed>& placed) {
    const std::size_t end = directory.directoryOffset + directory.directorySize;
    if (end - at < directoryRecordSize || u32(m_archive, at) != directorySignature) {
        return fail(formatText("the central directory is damaged at entry {}", placed.size()));
    }
    const std::uint16_t flags = u16(m_archive, at + 8);
    const std::uint16_t method = u16(m_archive, at + 10);
    const std::uint32_t crc = u32(m_archive, at + 16);
    Sizes sizes{u32(m_archive, at + 20), u32(m_archive, at + 24), u32(m_archive, at + 42), u16(m_archive, at + 34)};
    const std::size_t nameSize = u16(m_archive, at + 28);
    const std::size_t extraSize = u16(m_archive, at + 30);
    const std::size_t recordSize = directoryRecordSize + nameSize + extraSize + u16(m_archive, at + 32);
    if (end - at < recordSize) {
        return fail(formatText("the central directory is truncated at entry {}", placed.size()));
    }
    const auto nameBytes = m_archive.subspan(at + directoryRecordSize, nameSize);
    std::string name(nameBytes.begin(), nameBytes.end());
    const auto extra = m_archive.subspan(at + directoryRecordSize + nameSize, extraSize);
    at += recordSize;

    if ((flags & encryptedFlags) != 0) {
        return fail(formatText("entry {} is encrypted", inQuotes(name)));
    }
    if (method != ZipEntry::stored && method != ZipEntry::deflated) {
        return fail(formatText("entry {} uses compression method {}, which is not supported", inQuotes(name), method));
    }
    if (!readZip64Sizes(extra, sizes)) {
        return fail(formatText("entry {} lacks the ZIP64 sizes its directory record announces", inQuotes(name)));
    }
    if (sizes.disk != 0) {
        return fail("archives spanning several disks are not supported");
    }
    if (sizes.compressed > unknown32 || sizes.uncompressed > unknown32) {
        return fail(formatText("entry {} is larger than 4 GiB, which is not supported", inQuotes(name)));
    }
    if (sizes.uncompressed > maxEntryBytes) {
        return fail(formatText("entry {} extracts to {} bytes, more than the cap of {}", inQuotes(name),
                               static_cast<double>(sizes.uncompressed), static_cast<double>(maxEntryBytes)));
    }
    m_extractedBytes += sizes.uncompressed;
    if (m_extractedBytes > maxArchiveBytes) {
        return fail(
            formatText("the archive extracts to more than the cap of {} bytes", static_cast<double>(maxArchiveBytes)));
    }
    // Local headers and data lie before the central directory.
    if (directory.directoryOffset < localHeaderSize ||
        sizes.localOffset > directory.directoryOffset - localHeaderSize ||
        u32(m_archive, sizes.localOffset) != localSignature) {
        return fail(formatText("entry {} has no local header where the directory says", inQuotes(name)));
    }
    const std::size_t localOffset = sizes.localOffset;
    const std::size_t dataStart =
        localOffset + localHeaderSize + u16(m_archive, localOffset + 26) + u16(m_archive, localOffset + 28);
    if (dataStart > directory.directoryOffset || directory.directoryOffset - dataStart < sizes.compressed) {
        return fail(formatText("the data of entry {} runs past the end of the archive's data", inQuotes(name)));
    }
    const std::size_t compressedSize = sizes.compressed;
    placed.push_back(Placed{localOffset, dataStart + compressedSize});
    m_entries.push_back(ZipEntry{std::move(name), method, crc, static_cast<std::uint32_t>(sizes.uncompressed),
                                 m_archive.subspan(dataStart, compressedSize)});
    return true;
}

bool ZipReader::readZip64Sizes(std::span<const std::uint8_t> extra, Sizes& sizes) {
    const bool needed = sizes.uncompressed == unknown32 || sizes.compressed == unknown32 ||
                        sizes.localOffset == unknown32 || sizes.disk == 0xFFFF;
    if (!needed) {
        return true;
    }
    const auto field = extraField(extra, zip64ExtraId);
    if (!field) {
        return false;
    }
    // Only the fields marked unknown in the record are there, in this order.
    std::size_t at = 0;
    const auto next = [&](std::uint64_t& value, std::size_t width) {
        if (field->size() - at < width) {
            return false;
        }
        value = width == 8 ? LittleEndian::u64(*field, at) : LittleEndian::u32(*field, at);
        at += width;
        return true;
    };
    return (sizes.uncompressed != unknown32 || next(sizes.uncompressed, 8)) &&
           (sizes.compressed != unknown32 || next(sizes.compressed, 8)) &&
           (sizes.localOffset != unknown32 || next(sizes.localOffset, 8)) &&
           (sizes.disk != 0xFFFF || next(sizes.disk, 4));
}

bool ZipReader::refuseOverlaps(std::vector<Placed>& placed) {
    std::ranges::sort(placed, {}, &Placed::headerOffset);
    for (std::size_t i = 1; i < placed.size(); ++i) {
        if (placed[i - 1].dataEnd > placed[i].headerOffset) {
            return fail("entries overlap each other");
        }
    }
    return true;
}

} // namespace quorvent::assets::zip
