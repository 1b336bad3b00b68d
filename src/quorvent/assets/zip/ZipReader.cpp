#include "quorvent/assets/zip/ZipReader.h"

#include "platform/ecma/FormatText.h"

#include <algorithm>
#include <utility>

namespace quorvent::assets::zip {

using platform::ecma::formatText;
using platform::ecma::inQuotes;

namespace {

constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t directorySignature = 0x02014b50;
constexpr std::uint32_t localSignature = 0x04034b50;
constexpr std::size_t endSize = 22;
constexpr std::size_t directoryRecordSize = 46;
constexpr std::size_t localHeaderSize = 30;
constexpr std::size_t maxCommentSize = 0xFFFF;
constexpr std::uint16_t encryptedFlags = 0x0001 | 0x0040 | 0x2000;

// Little-endian fields; the caller has checked that they lie inside the span.
std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(u16(bytes, at)) | (static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16);
}

} // namespace

ZipReader::ZipReader(std::span<const std::uint8_t> archive) : m_archive(archive) {
    if (const auto directory = findDirectory()) {
        if (!readDirectory(*directory)) {
            m_entries.clear();
        }
    }
}

bool ZipReader::fail(std::string reason) {
    m_failure = std::move(reason);
    return false;
}

std::optional<ZipReader::Directory> ZipReader::findDirectory() {
    if (m_archive.size() < endSize) {
        fail("too short to be a zip archive");
        return std::nullopt;
    }
    // The end record is the last thing in the archive, followed only by its comment.
    const std::size_t last = m_archive.size() - endSize;
    const std::size_t first = last > maxCommentSize ? last - maxCommentSize : 0;
    for (std::size_t at = last + 1; at-- > first;) {
        if (u32(m_archive, at) != endSignature || at + endSize + u16(m_archive, at + 20) > m_archive.size()) {
            continue;
        }
        const std::uint16_t disk = u16(m_archive, at + 4);
        const std::uint16_t directoryDisk = u16(m_archive, at + 6);
        const std::uint16_t entriesHere = u16(m_archive, at + 8);
        const std::uint16_t entries = u16(m_archive, at + 10);
        const std::uint32_t size = u32(m_archive, at + 12);
        const std::uint32_t offset = u32(m_archive, at + 16);
        if (entries == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
            fail("ZIP64 archives are not supported");
            return std::nullopt;
        }
        if (disk != 0 || directoryDisk != 0 || entriesHere != entries) {
            fail("archives spanning several disks are not supported");
            return std::nullopt;
        }
        if (std::size_t(offset) + size > at) {
            fail("the central directory lies outside the archive");
            return std::nullopt;
        }
        if (std::size_t(entries) * directoryRecordSize > size) {
            fail(formatText("the central directory is too small for its {} entries", entries));
            return std::nullopt;
        }
        return Directory{offset, size, entries};
    }
    fail("no end of central directory record: not a zip archive");
    return std::nullopt;
}

bool ZipReader::readDirectory(const Directory& directory) {
    m_entries.reserve(directory.count);
    std::vector<Placed> placed;
    placed.reserve(directory.count);
    std::size_t at = directory.offset;
    for (std::size_t i = 0; i < directory.count; ++i) {
        if (!readRecord(at, directory, placed)) {
            return false;
        }
    }
    return refuseOverlaps(placed);
}

bool ZipReader::readRecord(std::size_t& at, const Directory& directory, std::vector<Placed>& placed) {
    const std::size_t end = directory.offset + directory.size;
    if (end - at < directoryRecordSize || u32(m_archive, at) != directorySignature) {
        return fail(formatText("the central directory is damaged at entry {}", placed.size()));
    }
    const std::uint16_t flags = u16(m_archive, at + 8);
    const std::uint16_t method = u16(m_archive, at + 10);
    const std::uint32_t crc = u32(m_archive, at + 16);
    const std::uint32_t compressedSize = u32(m_archive, at + 20);
    const std::uint32_t uncompressedSize = u32(m_archive, at + 24);
    const std::size_t nameSize = u16(m_archive, at + 28);
    const std::size_t recordSize = directoryRecordSize + nameSize + u16(m_archive, at + 30) + u16(m_archive, at + 32);
    const std::uint16_t disk = u16(m_archive, at + 34);
    const std::uint32_t localOffset = u32(m_archive, at + 42);
    if (end - at < recordSize) {
        return fail(formatText("the central directory is truncated at entry {}", placed.size()));
    }
    const auto nameBytes = m_archive.subspan(at + directoryRecordSize, nameSize);
    std::string name(nameBytes.begin(), nameBytes.end());
    at += recordSize;

    if ((flags & encryptedFlags) != 0) {
        return fail(formatText("entry {} is encrypted", inQuotes(name)));
    }
    if (method != ZipEntry::stored && method != ZipEntry::deflated) {
        return fail(formatText("entry {} uses compression method {}, which is not supported", inQuotes(name), method));
    }
    if (compressedSize == 0xFFFFFFFF || uncompressedSize == 0xFFFFFFFF || localOffset == 0xFFFFFFFF) {
        return fail("ZIP64 archives are not supported");
    }
    if (disk != 0) {
        return fail("archives spanning several disks are not supported");
    }
    // Local headers and data lie before the central directory.
    if (directory.offset < localHeaderSize || localOffset > directory.offset - localHeaderSize ||
        u32(m_archive, localOffset) != localSignature) {
        return fail(formatText("entry {} has no local header where the directory says", inQuotes(name)));
    }
    const std::size_t dataStart =
        localOffset + localHeaderSize + u16(m_archive, localOffset + 26) + u16(m_archive, localOffset + 28);
    if (dataStart > directory.offset || directory.offset - dataStart < compressedSize) {
        return fail(formatText("the data of entry {} runs past the end of the archive's data", inQuotes(name)));
    }
    placed.push_back(Placed{localOffset, dataStart + compressedSize});
    m_entries.push_back(
        ZipEntry{std::move(name), method, crc, uncompressedSize, m_archive.subspan(dataStart, compressedSize)});
    return true;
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
