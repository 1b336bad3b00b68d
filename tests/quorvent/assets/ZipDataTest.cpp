/*
 * Checks how ZipData lists, finds and extracts the entries of a zip archive held in memory, and
 * how it reacts to damaged input. ZipBuilder makes the archives, some have fields overwritten
 * afterwards, and bytesOf turns them into the buffer a ZipData reads; extract then runs one
 * extraction and condenses its callbacks into an Outcome. Two kinds of damage are kept apart: a
 * broken entry leaves the archive open and fails when it is extracted, while a broken structure
 * sets failure() on construction and leaves the file list empty.
 */
#include "quorvent/assets/ZipData.h"

#include "quorvent/assets/extractor/BytesExtractor.h"
#include "support/RecordingLog.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::assets {
namespace {

using platform::utils::ByteArray;
using Names = std::vector<std::string>;
using testsupport::ZipBuilder;

// Copies through iterators, so the builder's unsigned bytes and the buffer's own element type need
// not be the same.
std::shared_ptr<ByteArray> bytesOf(const std::vector<std::uint8_t>& bytes) {
    return std::make_shared<ByteArray>(bytes.begin(), bytes.end());
}

std::shared_ptr<ByteArray> bytesOf(const std::string& text) {
    return std::make_shared<ByteArray>(text.begin(), text.end());
}

// What one extraction reported.
struct Outcome {
    // Counted rather than flagged, so that a callback running twice shows up as 2 and fails a
    // comparison with 1.
    int successes = 0;
    int errors = 0;
    // Empty both when no error came and when the error carried no reason; the errors count tells
    // the two apart.
    std::optional<std::string> reason;
    std::shared_ptr<ByteArray> bytes;

    // A missing buffer reads as "(none)", which keeps it distinct from a delivered buffer of zero
    // bytes, which reads as "".
    std::string text() const { return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)"); }
};

// Relies on the callbacks running before zip.extract returns: they write to the local outcome by
// reference, and the extractor lives on this stack frame. An extractor that answers later, from a
// main loop, could not be used here.
Outcome extract(const ZipData& zip, std::string_view name) {
    Outcome outcome;
    extractor::BytesExtractor extractor;
    zip.extract(
        name, &extractor,
        [&](const AssetValue& value) {
            ++outcome.successes;
            // Shared ownership keeps the bytes readable after the ZipData is gone, which matters
            // to callers that pass a temporary archive.
            outcome.bytes = value.as<ByteArray>();
        },
        [&](const std::optional<std::string>& reason) {
            ++outcome.errors;
            outcome.reason = reason;
        });
    return outcome;
}

// A folder entry, two images in it, then a file in a subfolder that has no entry of its own.
class ImageFolder : public testing::Test {
protected:
    // Members are initialised in the order they are declared, so bytes has to stay declared before
    // the two archives that read it. The false given for img/b.png stores that file as it is,
    // while img/a.png is deflated by default; the extraction tests need one of each.
    ImageFolder()
        : bytes(bytesOf(ZipBuilder()
                            .folder("img/")
                            .file("img/a.png", "first image")
                            .file("img/b.png", "second image", false)
                            .file("img/sub/c.png", "third image")
                            .file("LICENSE", "no extension")
                            .bytes())),
          zip(bytes),
          unindexed(bytes, false) {}

    std::shared_ptr<ByteArray> bytes;
    ZipData zip;
    // Reads the same buffer with the index switched off, so lookups by name take the other route.
    ZipData unindexed;
};

// The entries were added as img/, a.png, b.png, sub/c.png, LICENSE. Both lists run through them
// backwards, which is why LICENSE precedes img/.
TEST_F(ImageFolder, ListsNamesNewestFirst) {
    EXPECT_EQ(zip.files, (Names{"img/sub/c.png", "img/b.png", "img/a.png"}));
    // A name without an extension counts as a folder.
    EXPECT_EQ(zip.folders, (Names{"LICENSE", "img/"}));
    // Compares pointers: the archive has to keep the buffer it was given, not a copy.
    EXPECT_EQ(zip.bytes, bytes);
    EXPECT_FALSE(zip.failure());
}

// Passing false keeps to the folder's direct files, so img/sub/c.png drops out; by default deeper
// files are included. A trailing slash or backslash on the path makes no difference to the result.
TEST_F(ImageFolder, FilesUnderAFolder) {
    for (const ZipData* archive : {&zip, &unindexed}) {
        EXPECT_EQ(archive->getFiles("img", false), (Names{"img/b.png", "img/a.png"}));
        EXPECT_EQ(archive->getFiles("img"), (Names{"img/sub/c.png", "img/b.png", "img/a.png"}));
        EXPECT_EQ(archive->getFiles("img/"), archive->getFiles("img"));
        EXPECT_EQ(archive->getFiles("img\\"), archive->getFiles("img"));
        EXPECT_EQ(archive->getFolders("img", false), (Names{"img/"}));
        // Folders come before files, and the folder that was asked for is itself part of the
        // result.
        EXPECT_EQ(archive->getAll("img"), (Names{"img/", "img/sub/c.png", "img/b.png", "img/a.png"}));
    }
}

// An unknown folder is reported in two ways: getFiles gives no list at all, whereas getAll gives
// an empty one. Callers of getFiles therefore have to check the optional first.
TEST_F(ImageFolder, PathsThatAreNoKnownFolderGiveNone) {
    for (const ZipData* archive : {&zip, &unindexed}) {
        EXPECT_EQ(archive->getFiles("img/a.png"), std::nullopt);
        // The subfolder has no entry of its own.
        EXPECT_EQ(archive->getFiles("img/sub"), std::nullopt);
        EXPECT_EQ(archive->getAll("img/sub"), Names{});
        // The empty path looks for a folder named "/".
        EXPECT_EQ(archive->getFiles(""), std::nullopt);
    }
}

// With the index, a name found there passes as file and as folder alike, so "img/" counts as a
// file and "img/a.png" as a folder. Without it the two kinds are told apart. Both ways agree on
// exists and getEntry, which match names exactly, including case and the final slash: "img" is not
// "img/".
TEST_F(ImageFolder, ExistenceWithAndWithoutTheIndex) {
    EXPECT_TRUE(zip.fileExists("img/"));
    EXPECT_FALSE(unindexed.fileExists("img/"));
    EXPECT_TRUE(zip.folderExists("img/a.png"));
    EXPECT_FALSE(unindexed.folderExists("img/a.png"));
    for (const ZipData* archive : {&zip, &unindexed}) {
        EXPECT_TRUE(archive->exists("LICENSE"));
        EXPECT_TRUE(archive->exists("img/a.png"));
        EXPECT_FALSE(archive->exists("IMG/A.PNG"));
        EXPECT_FALSE(archive->exists("img"));
        EXPECT_EQ(archive->getEntry("img/A.png"), nullptr);
        ASSERT_NE(archive->getEntry("img/a.png"), nullptr);
        EXPECT_TRUE(archive->getEntry("img/a.png")->compressed());
    }
}

TEST_F(ImageFolder, TextForm) {
    EXPECT_EQ(zip.toString(),
              "== Folders ==\nLICENSE\nimg/\n=============== Files ==\nimg/sub/c.png\nimg/b.png\n"
              "img/a.png\n=============");
}

// A stored entry needs no inflating, so the log has to stay empty at every level.
TEST_F(ImageFolder, ExtractingAStoredEntryPassesItsBytesWithoutVerboseLines) {
    testsupport::RecordingLog log;
    const Outcome outcome = extract(zip, "img/b.png");
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(outcome.text(), "second image");
    EXPECT_TRUE(log.entries().empty());
}

// Runs on the archive without an index, so this also covers extraction through the slower lookup.
TEST_F(ImageFolder, ExtractingADeflatedEntryInflatesIt) {
    testsupport::RecordingLog log;
    const Outcome outcome = extract(unindexed, "img/a.png");
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.text(), "first image");
    EXPECT_TRUE(log.contains("verbose", "Entry \"img/a.png\" is compressed, trying to uncompress..."));
    EXPECT_TRUE(log.contains("verbose", "Entry \"img/a.png\" succesfully uncompressed from zip !"));
}

// The missing name differs from an existing one in a single capital letter. The error callback
// still runs, but without a reason; the explanation goes to the log.
TEST_F(ImageFolder, ExtractingWhatIsNotThereCallsOnErrorOnly) {
    testsupport::RecordingLog log;
    const Outcome missing = extract(zip, "img/A.png");
    EXPECT_EQ(missing.successes, 0);
    EXPECT_EQ(missing.errors, 1);
    EXPECT_EQ(missing.reason, std::nullopt);
    EXPECT_TRUE(log.contains("error", "EXTRACT ABORT - Compressed file \"img/A.png\" doesn't exist."));

    int errors = 0;
    // A null extractor is refused even though the entry exists. The success callback fails the
    // test by itself if it is ever reached.
    zip.extract(
        "img/a.png", nullptr, [](const AssetValue&) { FAIL(); }, [&](const auto&) { ++errors; });
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.contains("error", "EXTRACT ABORT - Can't extract \"img/a.png\" with a null extractor"));
}

// For duplicate names the index keeps the entry added last, while the lookup without an index
// stops at the first. The same archive therefore yields "new" or "old" depending on how it was
// opened.
TEST(ZipData, ALaterEntryOfTheSameNameWinsInTheIndex) {
    const auto bytes = bytesOf(ZipBuilder().file("a.txt", "old").file("a.txt", "new").bytes());
    EXPECT_EQ(extract(ZipData(bytes), "a.txt").text(), "new");
    EXPECT_EQ(extract(ZipData(bytes, false), "a.txt").text(), "old");
}

// Empty content has to arrive as an empty buffer, whether deflated or stored; a missing buffer
// would read as "(none)" and fail.
TEST(ZipData, EmptyEntriesAndStreamedLocalHeaders) {
    ZipBuilder::Entry streamed;
    streamed.name = "streamed.txt";
    streamed.content = "sizes only in the directory";
    // The local header then declares sizes of zero, so the 27 bytes of content can be found only
    // if the reader takes the sizes from the central directory.
    streamed.zeroLocalSizes = true;
    const ZipData zip(bytesOf(ZipBuilder().file("empty.txt", "").file("stored.txt", "", false).add(streamed).bytes()));
    EXPECT_EQ(extract(zip, "empty.txt").text(), "");
    EXPECT_EQ(extract(zip, "stored.txt").text(), "");
    EXPECT_EQ(extract(zip, "streamed.txt").text(), "sizes only in the directory");
}

// An empty file list does not mean an error; failure() is what tells an archive without entries
// from one that could not be read.
TEST(ZipData, AnArchiveWithoutEntriesIsReadable) {
    const ZipData zip(bytesOf(ZipBuilder().bytes()));
    EXPECT_FALSE(zip.failure());
    EXPECT_TRUE(zip.files.empty());
}

// Construction from a null buffer completes and records a failure, and a later extraction still
// ends in one error callback.
TEST(ZipData, WithoutBytesItLogsAndHoldsNothing) {
    testsupport::RecordingLog log;
    const ZipData zip(nullptr);
    EXPECT_TRUE(log.contains("error", "A ZipData contains no valid bytes"));
    EXPECT_TRUE(zip.failure());
    EXPECT_TRUE(zip.files.empty());
    EXPECT_EQ(extract(zip, "a.txt").errors, 1);
}

TEST(ZipData, BytesThatAreNoArchiveAreLoggedNotThrown) {
    testsupport::RecordingLog log;
    // The text is 22 bytes long, exactly the length of a bare end record. It is thus refused for
    // the record it lacks and not as too short.
    const ZipData zip(bytesOf(std::string("<html>not found</html>")));
    EXPECT_EQ(zip.failure(), "no end of central directory record: not a zip archive");
    EXPECT_TRUE(log.contains("error",
                             "A ZipData can't read its bytes : no end of central directory record: not a "
                             "zip archive"));
    EXPECT_TRUE(zip.files.empty());
    EXPECT_TRUE(zip.folders.empty());
}

// Entries whose data does not match what the directory declares.
struct DamagedEntry {
    const char* what;
    ZipBuilder::Entry entry;
    // The complete line expected in the log, whereas reason below need only occur somewhere in the
    // text given to the error callback.
    const char* logged;
    const char* reason;
};

// GoogleTest prints a failing parameter through this operator, so the report shows the case's
// description instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const DamagedEntry& c) {
    return out << c.what;
}

// The name is fixed because the parameterised test extracts "data.bin".
ZipBuilder::Entry entry(std::string content, bool deflate) {
    ZipBuilder::Entry made;
    made.name = "data.bin";
    made.content = std::move(content);
    made.deflate = deflate;
    return made;
}

// Takes and returns the entry by value, so that these helpers can be wrapped around entry() inside
// the parameter list. The given number is declared in place of the checksum that fits the content.
ZipBuilder::Entry withCrc(ZipBuilder::Entry made, std::uint32_t crc) {
    made.crc = crc;
    return made;
}

// Changes the declared size alone; the content keeps its real length.
ZipBuilder::Entry withSize(ZipBuilder::Entry made, std::uint32_t size) {
    made.uncompressedSize = size;
    return made;
}

// Replaces the data bytes written for the entry while its content stays as set, so the two no
// longer belong together.
ZipBuilder::Entry withData(ZipBuilder::Entry made, std::string data) {
    made.rawData = std::move(data);
    return made;
}

class DamagedEntries : public testing::TestWithParam<DamagedEntry> {};

TEST_P(DamagedEntries, FailTheExtractionWithTheReason) {
    testsupport::RecordingLog log;
    const ZipData zip(bytesOf(ZipBuilder().add(GetParam().entry).bytes()));
    // Damage within an entry's data must not stop the archive from opening. This is asserted first
    // because a refused archive would end the extraction in an error too, for a different cause.
    ASSERT_FALSE(zip.failure());
    const Outcome outcome = extract(zip, "data.bin");
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_TRUE(log.contains("error", GetParam().logged));
    ASSERT_TRUE(outcome.reason);
    EXPECT_NE(outcome.reason->find(GetParam().reason), std::string::npos) << *outcome.reason;
}

// 64 bytes long, the size that the false declarations below are measured against. The repeated
// phrase gives deflate something to shorten.
const std::string text = "some text that deflate squeezes, some text that deflate squeezes";

// Against the real 64 bytes, 10 is passed while inflating and 100 is never reached. 200000000 can
// be refused before inflating, since deflate expands by roughly a thousand to one at best and the
// data is only a few dozen bytes. Four 0xff bytes are invalid from the start: the lowest bits of
// the first one announce a last block of the reserved type 3.
INSTANTIATE_TEST_SUITE_P(
    Archives, DamagedEntries,
    testing::Values(
        DamagedEntry{"deflated, wrong CRC", withCrc(entry(text, true), 1234),
                     "EXTRACT ABORT - Uncompression failed for entry \"data.bin\".", "CRC-32"},
        DamagedEntry{"stored, wrong CRC", withCrc(entry(text, false), 1234),
                     "EXTRACT ABORT - Damaged stored entry \"data.bin\".", "CRC-32"},
        DamagedEntry{"deflated, declared too small", withSize(entry(text, true), 10),
                     "EXTRACT ABORT - Uncompression failed for entry \"data.bin\".", "beyond its declared size"},
        DamagedEntry{"deflated, declared too large", withSize(entry(text, true), 100),
                     "EXTRACT ABORT - Uncompression failed for entry \"data.bin\".", "instead of 100"},
        DamagedEntry{"deflated, declared beyond any ratio", withSize(entry(text, true), 200000000u),
                     "EXTRACT ABORT - Uncompression failed for entry \"data.bin\".", "beyond what"},
        DamagedEntry{"stored, sizes differ", withSize(entry(text, false), 3),
                     "EXTRACT ABORT - Damaged stored entry \"data.bin\".", "declared as 3"},
        DamagedEntry{"deflate data cut short", withData(entry(text, true), ZipBuilder::deflated(text).substr(0, 10)),
                     "EXTRACT ABORT - Uncompression failed for entry \"data.bin\".", "ends early"},
        DamagedEntry{"not deflate data", withData(entry(text, true), std::string("\xff\xff\xff\xff", 4)),
                     "EXTRACT ABORT - Uncompression failed for entry \"data.bin\".", "damaged deflate data"}));

// Archives the reader refuses as a whole.
struct RefusedArchive {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Compared as a whole with failure(), so a change of wording in the reader has to be repeated
    // here.
    const char* failure;
};

std::ostream& operator<<(std::ostream& out, const RefusedArchive& c) {
    return out << c.what;
}

// The cases call this again for each offset they need, which works because every call builds the
// same bytes. "a.txt" comes first and is deflated, "b.txt" is stored.
std::vector<std::uint8_t> twoFiles() {
    return ZipBuilder().file("a.txt", "alpha alpha alpha").file("b.txt", "beta beta beta", false).bytes();
}

// An end record without a comment is 22 bytes long and comes last. The result is wrong once a
// comment follows it, and an archive shorter than 22 bytes would make the subtraction wrap around.
std::size_t endRecord(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() - 22;
}

// Writes the lowest byte first, as zip fields are laid out: 0x12345678 becomes 78 56 34 12. The
// original is untouched because the vector is a copy, and at() throws if the position lies outside
// it.
std::vector<std::uint8_t> patched32(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

// The two-byte counterpart: 500 is 0x01F4 and becomes F4 01.
std::vector<std::uint8_t> patched16(std::vector<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
    return bytes;
}

// The offset of the central directory, from the end record.
std::size_t directoryOf(const std::vector<std::uint8_t>& bytes) {
    // Bytes 16 to 19 of the end record hold the directory's offset.
    const std::size_t at = endRecord(bytes) + 16;
    // The top byte is widened before the shift, since shifting it by 24 as an int could run into
    // the sign bit.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::size_t(bytes[at + 3]) << 24);
}

// The second directory record follows the first, whose name is "a.txt".
std::size_t secondRecord(const std::vector<std::uint8_t>& bytes) {
    // 46 is the fixed part of a directory record and 5 the length of "a.txt". The sum holds as
    // long as the first record has no extra field or comment.
    return directoryOf(bytes) + 46 + 5;
}

// Meant for shortening: a size above the current one would append zero bytes instead.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> encrypted() {
    ZipBuilder::Entry secret;
    secret.name = "secret.txt";
    secret.content = "x";
    // Bit 0 of the flags marks an entry as encrypted. The content stays plain, as the flag alone
    // has to cause the refusal.
    secret.flags = 1;
    return ZipBuilder().add(secret).bytes();
}

std::vector<std::uint8_t> method(std::uint16_t value) {
    ZipBuilder::Entry other;
    other.name = "other.txt";
    other.content = "x";
    other.method = value;
    return ZipBuilder().add(other).bytes();
}

class RefusedArchives : public testing::TestWithParam<RefusedArchive> {};

// Refusal concerns the whole archive: one bad record also makes the intact "a.txt" unavailable.
TEST_P(RefusedArchives, AreLoggedAndLeaveTheArchiveEmpty) {
    testsupport::RecordingLog log;
    const ZipData zip(bytesOf(GetParam().bytes));
    EXPECT_EQ(zip.failure(), GetParam().failure);
    EXPECT_TRUE(log.mentions("error", "A ZipData can't read its bytes : "));
    EXPECT_TRUE(zip.files.empty());
    EXPECT_EQ(zip.getEntry("a.txt"), nullptr);
}

// Positions added to endRecord are fields of the end record: 4 disk number, 8 and 10 entry counts,
// 12 directory size, 16 directory offset. Those added to secondRecord belong to the entry of
// "b.txt": 20 compressed size, 28 name length, 42 local header offset. Nine entries need at least
// 9 * 46 = 414 bytes, but the directory has 2 * 51 = 102. Offset 0 is a genuine local header, that
// of "a.txt", so this case gets as far as the overlap check, whereas offset 3 points into the
// middle of it.
INSTANTIATE_TEST_SUITE_P(
    Archives, RefusedArchives,
    testing::Values(
        RefusedArchive{"empty", {}, "too short to be a zip archive"},
        RefusedArchive{"end record cut", cut(twoFiles(), twoFiles().size() - 1),
                       "no end of central directory record: not a zip archive"},
        RefusedArchive{"directory cut", cut(twoFiles(), directoryOf(twoFiles()) + 20),
                       "no end of central directory record: not a zip archive"},
        RefusedArchive{"directory beyond the end", patched32(twoFiles(), endRecord(twoFiles()) + 16, 0x7FFFFFF0u),
                       "the central directory lies outside the archive"},
        RefusedArchive{"directory larger than the archive",
                       patched32(twoFiles(), endRecord(twoFiles()) + 12, 0x7FFFFFF0u),
                       "the central directory lies outside the archive"},
        RefusedArchive{"more entries than the directory holds",
                       patched16(patched16(twoFiles(), endRecord(twoFiles()) + 8, 9), endRecord(twoFiles()) + 10, 9),
                       "the central directory is too small for its 9 entries"},
        RefusedArchive{"bad directory signature", patched32(twoFiles(), directoryOf(twoFiles()), 0x12345678),
                       "the central directory is damaged at entry 0"},
        RefusedArchive{"name running past the directory", patched16(twoFiles(), secondRecord(twoFiles()) + 28, 500),
                       "the central directory is truncated at entry 1"},
        RefusedArchive{"local header offset beyond the data",
                       patched32(twoFiles(), secondRecord(twoFiles()) + 42, 0x00FFFFFF),
                       "entry \"b.txt\" has no local header where the directory says"},
        RefusedArchive{"local header offset inside other data", patched32(twoFiles(), secondRecord(twoFiles()) + 42, 3),
                       "entry \"b.txt\" has no local header where the directory says"},
        RefusedArchive{"data running into the directory", patched32(twoFiles(), secondRecord(twoFiles()) + 20, 4000),
                       "the data of entry \"b.txt\" runs past the end of the archive's data"},
        RefusedArchive{"entries sharing their data", patched32(twoFiles(), secondRecord(twoFiles()) + 42, 0),
                       "entries overlap each other"},
        RefusedArchive{"several disks", patched16(twoFiles(), endRecord(twoFiles()) + 4, 1),
                       "archives spanning several disks are not supported"},
        RefusedArchive{"directory size left to a missing ZIP64 record",
                       patched32(twoFiles(), endRecord(twoFiles()) + 12, 0xFFFFFFFFu),
                       "the end record leaves the directory's size to a ZIP64 end record that is missing"},
        RefusedArchive{"encrypted entry", encrypted(), "entry \"secret.txt\" is encrypted"},
        RefusedArchive{"unknown method", method(14),
                       "entry \"other.txt\" uses compression method 14, which is not supported"}));

// Each shortened copy loses at least the last byte of the end record, so none may open, down to
// the empty buffer. Streaming the size tells which length failed.
TEST(ZipData, EveryTruncationOfAnArchiveIsRefusedWithoutHarm) {
    testsupport::RecordingLog log;
    const std::vector<std::uint8_t> whole = twoFiles();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const ZipData zip(bytesOf(cut(whole, size)));
        EXPECT_TRUE(zip.failure()) << size;
    }
    // Opens the uncut bytes as a control: without it, a reader that refused everything would pass
    // the loop.
    const ZipData zip(bytesOf(whole));
    EXPECT_EQ(extract(zip, "a.txt").text(), "alpha alpha alpha");
    EXPECT_EQ(extract(zip, "b.txt").text(), "beta beta beta");
}

TEST(ZipData, ACommentAfterTheEndRecordIsAllowed) {
    // Position 20 of the end record holds the comment's length, and 7 is the length of "comment".
    // The field is patched before the text is appended, while the end record is still the last 22
    // bytes.
    std::vector<std::uint8_t> bytes = patched16(twoFiles(), endRecord(twoFiles()) + 20, 7);
    const std::string comment = "comment";
    bytes.insert(bytes.end(), comment.begin(), comment.end());
    const ZipData zip(bytesOf(bytes));
    EXPECT_FALSE(zip.failure());
    EXPECT_EQ(extract(zip, "b.txt").text(), "beta beta beta");
}

TEST(ZipData, ReadsAnArchiveOfAnotherWriter) {
    // Binary mode keeps line-ending translation away from the data. If the file cannot be opened,
    // the buffer is empty and the assertion on failure() stops the test.
    std::ifstream file(QUORVENT_TEST_DATA "/assets/model.zip", std::ios::binary);
    const auto bytes =
        std::make_shared<ByteArray>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const ZipData zip(bytes);
    ASSERT_FALSE(zip.failure());
    EXPECT_EQ(zip.files, (Names{"descriptor.xml", "img/sub/b.png", "img/a.png"}));
    // "img/sub/" is absent although a file lies in it, because folders are taken from entries and
    // not derived from file paths.
    EXPECT_EQ(zip.folders, Names{"img/"});
    std::string descriptor;
    for (int i = 0; i < 5; ++i) {
        descriptor += "<model name=\"Café\"/>";
    }
    EXPECT_EQ(extract(zip, "descriptor.xml").text(), descriptor);
    EXPECT_EQ(extract(zip, "img/sub/b.png").text(), "bbbb");
}

} // namespace
} // namespace quorvent::assets
