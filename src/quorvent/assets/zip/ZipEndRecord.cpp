/*
 * Finds the central directory of a zip archive by searching backwards for the end record. The
 * fields come from that record or, when a locator stands right before it, from the ZIP64 end
 * record. Both routes fill the same Fields, which one final check tests against the archive's
 * bounds before a result is returned.
 */
#include "quorvent/assets/zip/ZipEndRecord.h"

#include "quorvent/assets/zip/LittleEndian.h"

#include "platform/ecma/FormatText.h"

namespace quorvent::assets::zip {

namespace {

constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t zip64EndSignature = 0x06064b50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064b50;
constexpr std::size_t endSize = 22;
constexpr std::size_t zip64EndSize = 56;
constexpr std::size_t zip64LocatorSize = 20;
// The record's own size field counts what follows its first 12 bytes.
constexpr std::uint64_t zip64EndTail = zip64EndSize - 12;
// The fixed part of one directory entry, before its name and other variable fields, so it is the
// least an entry can take.
constexpr std::size_t directoryRecordSize = 46;
constexpr std::size_t maxCommentSize = 0xFFFF;

const std::string severalDisks = "archives spanning several disks are not supported";

} // namespace

std::optional<ZipEndRecord> ZipEndRecord::find(std::span<const std::uint8_t> archive, std::string& failure) {
    if (archive.size() < endSize) {
        failure = "too short to be a zip archive";
        return std::nullopt;
    }
    // The end record is the last thing in the archive, followed only by its comment.
    const std::size_t last = archive.size() - endSize;
    // The comment length is a 16-bit field, so the record cannot start earlier. For 100000 bytes,
    // last is 99978 and first is 34443; for 100 bytes, first is 0.
    const std::size_t first = last > maxCommentSize ? last - maxCommentSize : 0;
    // Comparing before the decrement visits last down to first inclusive, and ends without
    // wrapping when first is 0.
    for (std::size_t at = last + 1; at-- > first;) {
        // The signature may also occur by chance, so the comment length must fit in the archive
        // too. Bytes left over after the comment are tolerated.
        if (LittleEndian::u32(archive, at) == endSignature &&
            at + endSize + LittleEndian::u16(archive, at + 20) <= archive.size()) {
            // The first match decides: if its fields are refused, no earlier position is tried.
            const auto fields = readEnd(archive, at, failure);
            return fields ? checked(*fields, failure) : std::nullopt;
        }
    }
    failure = "no end of central directory record: not a zip archive";
    return std::nullopt;
}

std::optional<ZipEndRecord::Fields> ZipEndRecord::readEnd(std::span<const std::uint8_t> archive, std::size_t at,
                                                          std::string& failure) {
    // The size test comes first because the subtraction would wrap for a record near the start.
    if (at >= zip64LocatorSize && LittleEndian::u32(archive, at - zip64LocatorSize) == zip64LocatorSignature) {
        return readZip64End(archive, at - zip64LocatorSize, failure);
    }
    Fields fields;
    fields.disk = LittleEndian::u16(archive, at + 4);
    fields.directoryDisk = LittleEndian::u16(archive, at + 6);
    fields.entriesHere = LittleEndian::u16(archive, at + 8);
    fields.entries = LittleEndian::u16(archive, at + 10);
    fields.size = LittleEndian::u32(archive, at + 12);
    fields.offset = LittleEndian::u32(archive, at + 16);
    fields.limit = at;
    // All ones marks a value kept in the ZIP64 record, and no locator was found here. Without the
    // size, the directory's start cannot be worked out either.
    if (fields.size == 0xFFFFFFFF) {
        failure = "the end record leaves the directory's size to a ZIP64 end record that is missing";
        return std::nullopt;
    }
    if (fields.offset == 0xFFFFFFFF) {
        // Archivers writing to a stream mark the offset unknown and leave out the ZIP64 record; the
        // directory then comes right before the end record.
        if (fields.size > at) {
            failure = "the central directory lies outside the archive";
            return std::nullopt;
        }
        // With the end record at 1000 and a size of 200, the directory starts at 800.
        fields.offset = at - fields.size;
    }
    return fields;
}

std::optional<ZipEndRecord::Fields> ZipEndRecord::readZip64End(std::span<const std::uint8_t> archive,
                                                               std::size_t locator, std::string& failure) {
    const std::uint32_t recordDisk = LittleEndian::u32(archive, locator + 4);
    const std::uint64_t recordOffset = LittleEndian::u64(archive, locator + 8);
    const std::uint32_t disks = LittleEndian::u32(archive, locator + 16);
    // A disk total of 0 is accepted as well as 1.
    if (recordDisk != 0 || disks > 1) {
        failure = severalDisks;
        return std::nullopt;
    }
    // The order matters: the first two tests keep the subtraction from wrapping and the whole
    // record before the locator, so the signature can then be read within bounds.
    if (locator < zip64EndSize || recordOffset > locator - zip64EndSize ||
        LittleEndian::u32(archive, recordOffset) != zip64EndSignature) {
        failure = "no ZIP64 end record where its locator says";
        return std::nullopt;
    }
    const std::size_t at = recordOffset;
    const std::uint64_t tail = LittleEndian::u64(archive, at + 4);
    // The declared size must cover the fields read below and end no later than the locator. With
    // the record at 100 and the locator at 156, only 44 passes.
    if (tail < zip64EndTail || tail > locator - at - 12) {
        failure = platform::ecma::formatText("the ZIP64 end record declares a size of {} bytes", tail);
        return std::nullopt;
    }
    Fields fields;
    fields.disk = LittleEndian::u32(archive, at + 16);
    fields.directoryDisk = LittleEndian::u32(archive, at + 20);
    fields.entriesHere = LittleEndian::u64(archive, at + 24);
    fields.entries = LittleEndian::u64(archive, at + 32);
    fields.size = LittleEndian::u64(archive, at + 40);
    fields.offset = LittleEndian::u64(archive, at + 48);
    // The directory has to end before the ZIP64 record, not merely before the end record.
    fields.limit = at;
    return fields;
}

std::optional<ZipEndRecord> ZipEndRecord::checked(const Fields& fields, std::string& failure) {
    if (fields.disk != 0 || fields.directoryDisk != 0 || fields.entriesHere != fields.entries) {
        failure = severalDisks;
        return std::nullopt;
    }
    // Testing the size first and then subtracting avoids the overflow that offset plus size could
    // cause. With a limit of 1000 and a size of 200, offset 800 passes and 801 fails.
    if (fields.size > fields.limit || fields.offset > fields.limit - fields.size) {
        failure = "the central directory lies outside the archive";
        return std::nullopt;
    }
    // Dividing avoids overflow from a huge declared count: 100 bytes have room for 2 entries, so 3
    // are refused.
    if (fields.entries > fields.size / directoryRecordSize) {
        failure = platform::ecma::formatText("the central directory is too small for its {} entries", fields.entries);
        return std::nullopt;
    }
    // The casts lose nothing, as the checks above hold all three values to at most limit, itself a
    // size_t.
    return ZipEndRecord{static_cast<std::size_t>(fields.offset), static_cast<std::size_t>(fields.size),
                        static_cast<std::size_t>(fields.entries)};
}

} // namespace quorvent::assets::zip
