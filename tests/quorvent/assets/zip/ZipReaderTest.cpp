#include "quorvent/assets/zip/ZipReader.h"

#include "support/ZipBuilder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace quorvent::assets::zip {
namespace {

using testsupport::ZipBuilder;
using Bytes = std::vector<std::uint8_t>;

Bytes fileBytes(const std::string& name) {
    std::ifstream file(QUORVENT_TEST_DATA "/assets/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string contents(const ZipEntry& entry) {
    const ZipEntry::Contents read = entry.read();
    return read.bytes ? std::string(read.bytes->begin(), read.bytes->end()) : "(" + read.failure + ")";
}

// Names and contents in directory order.
std::vector<std::pair<std::string, std::string>> listed(const ZipReader& reader) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ZipEntry& entry : reader.entries()) {
        out.emplace_back(entry.fileName, contents(entry));
    }
    return out;
}

const std::string notes = "notes notes notes notes notes notes notes notes\n";
const std::string dot("\0\1\2\3\4\5\6\7", 8);

struct WrittenArchive {
    const char* file;
    std::vector<std::pair<std::string, std::string>> entries;
};

std::ostream& operator<<(std::ostream& out, const WrittenArchive& c) {
    return out << c.file;
}

class Zip64Archives : public testing::TestWithParam<WrittenArchive> {};

// Made by make-zip64.py with the zip command: into a file, into a pipe, and from a pipe into a pipe.
TEST_P(Zip64Archives, OfTheZipCommandAreRead) {
    const Bytes bytes = fileBytes(GetParam().file);
    ASSERT_FALSE(bytes.empty());
    const ZipReader reader(bytes);
    ASSERT_FALSE(reader.failure()) << *reader.failure();
    EXPECT_EQ(listed(reader), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Zip64Archives,
    testing::Values(WrittenArchive{"zip64.zip", {{"notes.txt", notes}, {"img/", ""}, {"img/dot.bin", dot}}},
                    WrittenArchive{"zip64-streamed.zip", {{"notes.txt", notes}, {"img/", ""}, {"img/dot.bin", dot}}},
                    WrittenArchive{"zip64-stdin.zip", {{"-", notes}}}));

Bytes fullZip64() {
    return ZipBuilder().zip64().file("a.txt", "alpha alpha alpha").file("b.txt", "beta", false).bytes();
}

TEST(ZipReader, ReadsEverySizeAndOffsetFromZip64Fields) {
    // The reader keeps a view of the archive: the bytes must outlive it.
    const Bytes archive = fullZip64();
    const ZipReader reader(archive);
    ASSERT_FALSE(reader.failure()) << *reader.failure();
    EXPECT_EQ(listed(reader),
              (std::vector<std::pair<std::string, std::string>>{{"a.txt", "alpha alpha alpha"}, {"b.txt", "beta"}}));
}

// Places in the hand-built ZIP64 archive of fullZip64().
constexpr std::size_t endSize = 22;
constexpr std::size_t locatorSize = 20;
constexpr std::size_t zip64EndSize = 56;

std::size_t locator(const Bytes& bytes) {
    return bytes.size() - endSize - locatorSize;
}

std::size_t zip64End(const Bytes& bytes) {
    return locator(bytes) - zip64EndSize;
}

// The first directory record, of "a.txt", whose ZIP64 extra field follows its name.
std::size_t firstRecord(const Bytes& bytes) {
    std::size_t at = zip64End(bytes) + 48;
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16);
}

std::size_t firstExtra(const Bytes& bytes) {
    return firstRecord(bytes) + 46 + 5;
}

Bytes patched(Bytes bytes, std::size_t at, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

struct RefusedArchive {
    const char* what;
    Bytes bytes;
    const char* failure;
};

std::ostream& operator<<(std::ostream& out, const RefusedArchive& c) {
    return out << c.what;
}

class RefusedZip64Archives : public testing::TestWithParam<RefusedArchive> {};

TEST_P(RefusedZip64Archives, AreRefusedAsAWhole) {
    const ZipReader reader(GetParam().bytes);
    EXPECT_EQ(reader.failure(), GetParam().failure);
    EXPECT_TRUE(reader.entries().empty());
}

const Bytes full = fullZip64();

INSTANTIATE_TEST_SUITE_P(
    HandBuilt, RefusedZip64Archives,
    testing::Values(
        RefusedArchive{"locator pointing past itself", patched(full, locator(full) + 8, locator(full), 8),
                       "no ZIP64 end record where its locator says"},
        RefusedArchive{"locator pointing far away", patched(full, locator(full) + 8, 0xFFFFFFFFFFFFFF00u, 8),
                       "no ZIP64 end record where its locator says"},
        RefusedArchive{"locator pointing at other bytes", patched(full, locator(full) + 8, 0, 8),
                       "no ZIP64 end record where its locator says"},
        RefusedArchive{"ZIP64 record larger than its room", patched(full, zip64End(full) + 4, 1000, 8),
                       "the ZIP64 end record declares a size of 1000 bytes"},
        RefusedArchive{"ZIP64 record too small", patched(full, zip64End(full) + 4, 12, 8),
                       "the ZIP64 end record declares a size of 12 bytes"},
        RefusedArchive{"several disks in the locator", patched(full, locator(full) + 16, 2, 4),
                       "archives spanning several disks are not supported"},
        RefusedArchive{"several disks in the ZIP64 record", patched(full, zip64End(full) + 16, 1, 4),
                       "archives spanning several disks are not supported"},
        RefusedArchive{"directory offset beyond the archive",
                       patched(full, zip64End(full) + 48, 0xFFFFFFFFFFFFFFF0u, 8),
                       "the central directory lies outside the archive"},
        RefusedArchive{"directory size beyond the archive", patched(full, zip64End(full) + 40, 1ull << 40, 8),
                       "the central directory lies outside the archive"},
        RefusedArchive{"entry count beyond the directory",
                       patched(patched(full, zip64End(full) + 24, 1ull << 40, 8), zip64End(full) + 32, 1ull << 40, 8),
                       "the central directory is too small for its 1099511627776 entries"},
        RefusedArchive{"ZIP64 extra field missing", patched(full, firstExtra(full), 0x5455, 2),
                       "entry \"a.txt\" lacks the ZIP64 sizes its directory record announces"},
        RefusedArchive{"ZIP64 extra field cut short", patched(full, firstExtra(full) + 2, 16, 2),
                       "entry \"a.txt\" lacks the ZIP64 sizes its directory record announces"},
        RefusedArchive{"ZIP64 extra field running past its record", patched(full, firstExtra(full) + 2, 40, 2),
                       "entry \"a.txt\" lacks the ZIP64 sizes its directory record announces"},
        RefusedArchive{"entry of 4 GiB", patched(full, firstExtra(full) + 4, 1ull << 32, 8),
                       "entry \"a.txt\" is larger than 4 GiB, which is not supported"},
        RefusedArchive{"local header offset beyond the data", patched(full, firstExtra(full) + 20, 1ull << 33, 8),
                       "entry \"a.txt\" has no local header where the directory says"},
        RefusedArchive{"data beyond the archive's data", patched(full, firstExtra(full) + 12, 1ull << 31, 8),
                       "the data of entry \"a.txt\" runs past the end of the archive's data"}));

TEST(ZipReader, EveryTruncationOfAZip64ArchiveIsRefused) {
    for (std::size_t size = 0; size < full.size(); ++size) {
        const ZipReader reader(std::span(full.data(), size));
        EXPECT_TRUE(reader.failure()) << size;
    }
}

ZipBuilder::Entry declaring(std::string name, std::uint64_t size) {
    ZipBuilder::Entry entry;
    entry.name = std::move(name);
    entry.content = "small";
    entry.uncompressedSize = static_cast<std::uint32_t>(size);
    return entry;
}

TEST(ZipReader, AnEntryOverTheCapIsRefusedBeforeAnythingIsExtracted) {
    const auto archive = ZipBuilder().add(declaring("big.bin", ZipReader::maxEntryBytes + 1)).bytes();
    const ZipReader reader(archive);
    EXPECT_TRUE(reader.entries().empty());
    EXPECT_EQ(reader.failure(), "entry \"big.bin\" extracts to 268435457 bytes, more than the cap of 268435456");
}

TEST(ZipReader, AnArchiveOverTheCapIsRefusedAsAWhole) {
    ZipBuilder builder;
    for (int index = 0; index < 5; ++index) {
        builder.add(declaring(fmt::format("part{}.bin", index), ZipReader::maxEntryBytes - 1));
    }
    const auto fits = ZipBuilder()
                          .add(declaring("a.bin", ZipReader::maxEntryBytes))
                          .add(declaring("b.bin", ZipReader::maxEntryBytes))
                          .bytes();
    EXPECT_EQ(ZipReader(fits).entries().size(), 2u);
    const auto archive = builder.bytes();
    const ZipReader reader(archive);
    EXPECT_TRUE(reader.entries().empty());
    EXPECT_EQ(reader.failure(), "the archive extracts to more than the cap of 1073741824 bytes");
}

} // namespace
} // namespace quorvent::assets::zip
