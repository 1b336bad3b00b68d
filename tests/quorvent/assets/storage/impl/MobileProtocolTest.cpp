/*
 * Checks the on-disk asset cache through both its interface and the raw files below a temporary
 * home. Values are stored as AMF3 files in one folder, while the digest index lives in a sibling
 * folder; the source marks are also kept out of the cache. The tests read or plant files directly
 * to pin the format, and build further MobileProtocol objects to see what persisted. Others cover
 * paths and links that lead outside, failed writes, deletion, and a cache made for another content
 * build. HashedProtocolTest adds helpers for the index, which is kept when the constructor gets
 * true.
 */
#include "quorvent/assets/storage/impl/MobileProtocol.h"

#include "platform/Folders.h"
#include "platform/PermissionStatus.h"
#include "platform/SharedObject.h"
#include "platform/StoragePermission.h"
#include "platform/crypto/Md5.h"
#include "quorvent/assets/storage/SourceMark.h"
#include "support/RecordingLog.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace quorvent::assets::storage::impl {
namespace {

using platform::amf::Amf3Value;
using Bytes = std::vector<std::uint8_t>;

class MobileProtocolTest : public ::testing::Test {
protected:
    // The permission is static state shared by the whole process. Resetting it here keeps a test
    // that stopped while it was denied from breaking the writes of later tests.
    ~MobileProtocolTest() override { platform::StoragePermission::setStatus(platform::PermissionStatus::granted); }

    std::filesystem::path cache() const { return home.storage() / "cache"; }
    // Lies beside the cache folder and not in it, so a cached entry with the same name cannot
    // overwrite the index.
    std::filesystem::path index() const { return home.storage() / "cache-index" / "files-hash"; }

    // A folder outside the cache holding one file, which no cache operation may reach.
    std::filesystem::path outsideFolder() const {
        const auto folder = home.home() / "elsewhere";
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the folder is handed out.
        std::ofstream(folder / "a.txt") << "keep";
        return folder;
    }

    // Reads the file without the protocol, so the tests see the stored format itself. A file that
    // cannot be opened gives an empty result.
    Bytes fileBytes(const std::string& relative) const {
        std::ifstream in(cache() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Plants raw bytes behind the protocol's back. The parent folders are created first because
    // opening a stream does not create them.
    void writeFile(const std::string& relative, const Bytes& bytes) const {
        std::filesystem::create_directories((cache() / relative).parent_path());
        std::ofstream(cache() / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    testsupport::TempHome home;
    testsupport::RecordingLog log;
};

TEST_F(MobileProtocolTest, StoredValuesAreOneAmf3ValuePerFileAndReadBack) {
    MobileProtocol protocol;
    // The text has five characters but six bytes, as é takes two in UTF-8. The stored length must
    // count bytes.
    EXPECT_TRUE(protocol.store("res/config.cfg", Amf3Value(std::string("key=é"))));
    EXPECT_TRUE(protocol.store("res/img/a.png", Amf3Value(Bytes{0, 1, 0xFF})));

    // String marker, U29 of 6 bytes * 2 + 1, UTF-8; byte-array marker, U29 of 3 * 2 + 1, the bytes.
    EXPECT_EQ(fileBytes("res/config.cfg"), (Bytes{0x06, 0x0D, 'k', 'e', 'y', '=', 0xC3, 0xA9}));
    EXPECT_EQ(fileBytes("res/img/a.png"), (Bytes{0x0C, 0x07, 0, 1, 0xFF}));
    EXPECT_TRUE(protocol.isStored("res/config.cfg"));
    EXPECT_EQ(protocol.getStored("res/config.cfg"), Amf3Value(std::string("key=é")));
    EXPECT_EQ(protocol.getStored("res/img/a.png"), Amf3Value(Bytes{0, 1, 0xFF}));
    EXPECT_TRUE(log.contains("info", "file \"res/img/a.png\" stored !"));
    // The last log entry still belongs to the second store although reads came after it, so
    // successful reads add no entry of their own.
    EXPECT_EQ(log.entries().back().flags, "storage ,write ,file");
}

TEST_F(MobileProtocolTest, StoringAgainReplacesTheWholeFile) {
    MobileProtocol protocol;
    protocol.store("a.txt", Amf3Value(std::string("a much longer first text")));
    protocol.store("a.txt", Amf3Value(std::string("short")));
    EXPECT_EQ(protocol.getStored("a.txt"), Amf3Value(std::string("short")));
    // One marker byte, one length byte (5 * 2 + 1 = 11) and five letters make 7. The first text
    // took 26 bytes, so a write that did not cut the old file would leave its tail behind.
    EXPECT_EQ(fileBytes("a.txt").size(), 7u);
}

struct Unreadable {
    const char* name;
    Bytes content;
};

void PrintTo(const Unreadable& row, std::ostream* out) {
    *out << row.name;
}

class UnreadableEntry : public MobileProtocolTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableEntry, GivesNoneAndIsLogged) {
    MobileProtocol protocol;
    // Written directly, since store would not produce such content.
    writeFile("res/a.txt", GetParam().content);
    EXPECT_EQ(protocol.getStored("res/a.txt"), std::nullopt);
    EXPECT_TRUE(log.mentions("error", "ERROR on reading file : res/a.txt - "));
    EXPECT_EQ(log.entries().back().flags, "storage ,read ,file");
}

// CutShort promises six bytes and has one. OtherMarker starts with the AMF3 object marker.
// Reference has a length word with its low bit clear, which points to an earlier string that a
// one-value file cannot have. TwoValues holds two complete strings, and TrailingBytes has one byte
// left after a complete one-byte array, so a valid first value is not enough: the file must end
// with it.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableEntry,
                         ::testing::Values(Unreadable{"Empty", {}}, Unreadable{"CutShort", {0x06, 0x0D, 'k'}},
                                           Unreadable{"OtherMarker", {0x0A, 0x0B, 0x01}},
                                           Unreadable{"Reference", {0x06, 0x00}},
                                           Unreadable{"TwoValues", {0x06, 0x03, 'a', 0x06, 0x03, 'b'}},
                                           Unreadable{"TrailingBytes", {0x0C, 0x03, 0x01, 0x00}}),
                         [](const ::testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

TEST_F(MobileProtocolTest, AMissingEntryIsNotStoredAndReadsAsNone) {
    MobileProtocol protocol;
    EXPECT_FALSE(protocol.isStored("missing.txt"));
    // Reading a missing entry is logged as an error, so a caller that expects gaps should ask
    // isStored first.
    EXPECT_EQ(protocol.getStored("missing.txt"), std::nullopt);
    EXPECT_TRUE(log.mentions("error", "ERROR on reading file : missing.txt - "));
}

TEST_F(MobileProtocolTest, AFolderIsNoCachedValue) {
    MobileProtocol protocol;
    protocol.store("res/a.txt", Amf3Value(std::string("a")));
    // The folder exists on disk because of the entry in it, so testing for mere existence would
    // give the wrong answer.
    EXPECT_FALSE(protocol.isStored("res"));
}

TEST_F(MobileProtocolTest, ExcludedPathsAreSkippedSilentlyButOlderCopiesStayVisible) {
    MobileProtocol protocol;
    protocol.store("a.txt", Amf3Value(std::string("before")));
    protocol.exclude("a.txt");
    protocol.exclude("a.txt");
    // Drops the message of the first store, which would otherwise make the check for silence below
    // fail.
    log.clear();
    // Skipping an excluded path counts as success, so true does not prove that the value was
    // written. The next line shows the old value still in place.
    EXPECT_TRUE(protocol.store("a.txt", Amf3Value(std::string("after"))));
    EXPECT_EQ(protocol.getStored("a.txt"), Amf3Value(std::string("before")));
    EXPECT_FALSE(log.mentions("info", "\"a.txt\""));

    // Listed once: one removal lets it be written again.
    protocol.exclude("a.txt", false);
    // Taking a path off the list that is not on it must have no effect.
    protocol.exclude("never-listed.txt", false);
    protocol.store("a.txt", Amf3Value(std::string("after")));
    EXPECT_EQ(protocol.getStored("a.txt"), Amf3Value(std::string("after")));
}

TEST_F(MobileProtocolTest, AFailedWriteLeavesTheOldFileAndIsReported) {
    MobileProtocol protocol;
    protocol.store("a.txt", Amf3Value(std::string("old")));
    // Denying the permission makes the write fail without touching the file system, so the old
    // file stays readable once it is granted again.
    platform::StoragePermission::setStatus(platform::PermissionStatus::denied);
    EXPECT_FALSE(protocol.store("a.txt", Amf3Value(std::string("new"))));
    EXPECT_TRUE(log.mentions("error", "ERROR on writing file : a.txt - "));
    platform::StoragePermission::setStatus(platform::PermissionStatus::granted);
    EXPECT_EQ(protocol.getStored("a.txt"), Amf3Value(std::string("old")));
    // Nothing half-written is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache()), std::filesystem::directory_iterator()), 1);
}

class RefusedPath : public MobileProtocolTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedPath, IsNeitherReadNorWrittenNorDeleted) {
    // A file just outside the cache, which a path climbing out would reach.
    const auto outside = home.storage() / "outside.txt";
    // No protocol exists yet that could have made this folder, and opening the stream below needs
    // it.
    std::filesystem::create_directories(home.storage());
    std::ofstream(outside) << "keep";
    MobileProtocol protocol;
    std::string error;
    EXPECT_FALSE(protocol.accepts(GetParam(), error));
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_FALSE(protocol.store(GetParam(), Amf3Value(std::string("x"))));
    EXPECT_TRUE(log.mentions("error", "ERROR on writing file : "));
    EXPECT_FALSE(protocol.isStored(GetParam()));
    EXPECT_EQ(protocol.getStored(GetParam()), std::nullopt);
    // deletePath returns nothing to check, so the refusal has to be seen in the log and in the
    // file that survives.
    protocol.deletePath(GetParam());
    EXPECT_TRUE(log.mentions("error", "Error on deleting file : "));
    EXPECT_TRUE(std::filesystem::exists(outside));
    std::ifstream in(outside);
    // Existence alone would not show a write that had replaced the content.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep");
}

// The rows cover a direct climb, a climb after first stepping into a folder, an absolute path, and
// the same climbs with backslashes, which POSIX treats as ordinary characters. "c:" is a drive
// prefix. The empty path, "." and "res/.." name the cache folder itself, where deletePath would
// take everything.
INSTANTIATE_TEST_SUITE_P(Paths, RefusedPath,
                         ::testing::Values("../outside.txt", "res/../../outside.txt", "/tmp/outside.txt",
                                           "..\\outside.txt", "res\\..\\..\\outside.txt", "c:outside.txt", "", ".",
                                           "res/.."));

TEST_F(MobileProtocolTest, ALinkInThePathIsNeverFollowed) {
    const auto outside = outsideFolder();
    std::filesystem::create_directories(cache() / "res");
    // One link stands for a folder in the middle of a path and the next one for the entry itself,
    // since both ways lead to the outside file.
    std::filesystem::create_directory_symlink(outside, cache() / "link");
    std::filesystem::create_symlink(outside / "a.txt", cache() / "res" / "file.txt");
    MobileProtocol protocol;
    EXPECT_FALSE(protocol.store("link/a.txt", Amf3Value(std::string("x"))));
    EXPECT_TRUE(log.mentions("error", "ERROR on writing file : link/a.txt - path refused: \"link\" is a link"));
    EXPECT_FALSE(protocol.isStored("link/a.txt"));
    EXPECT_FALSE(protocol.isStored("res/file.txt"));
    EXPECT_EQ(protocol.getStored("link/a.txt"), std::nullopt);
    EXPECT_EQ(protocol.getStored("res/file.txt"), std::nullopt);
    // Here the link is a step on the way, so the deletion must be refused. Further down the link
    // is the last part of the path, and then the link itself is removed.
    protocol.deletePath("link/a.txt");
    EXPECT_TRUE(std::filesystem::exists(outside / "a.txt"));

    // Deleting a link removes the link, not what it leads to.
    protocol.deletePath("link");
    protocol.deletePath("res/file.txt");
    EXPECT_FALSE(std::filesystem::is_symlink(cache() / "link"));
    EXPECT_FALSE(std::filesystem::is_symlink(cache() / "res" / "file.txt"));
    EXPECT_TRUE(std::filesystem::exists(outside / "a.txt"));
}

TEST_F(MobileProtocolTest, AFolderSwappedForALinkAfterUseTakesNoWriteOutside) {
    const auto outside = outsideFolder();
    MobileProtocol protocol;
    // The first store succeeds with a real folder. The path therefore has to be examined again on
    // the second store; remembering that "res" was fine would let the write through the link.
    ASSERT_TRUE(protocol.store("res/a.txt", Amf3Value(std::string("a"))));
    std::filesystem::remove_all(cache() / "res");
    std::filesystem::create_directory_symlink(outside, cache() / "res");
    EXPECT_FALSE(protocol.store("res/a.txt", Amf3Value(std::string("x"))));
    std::ifstream in(outside / "a.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep");
}

TEST_F(MobileProtocolTest, DeletePathRemovesAFileOrAFolderWithItsContent) {
    MobileProtocol protocol;
    protocol.store("res/a.txt", Amf3Value(std::string("a")));
    protocol.store("res/sub/b.txt", Amf3Value(std::string("b")));
    protocol.store("c.txt", Amf3Value(std::string("c")));
    protocol.deletePath("c.txt");
    EXPECT_FALSE(protocol.isStored("c.txt"));
    // One call removes the folder together with the nested "sub".
    protocol.deletePath("res");
    EXPECT_FALSE(std::filesystem::exists(cache() / "res"));
    log.clear();
    protocol.deletePath("never-there.txt");
    EXPECT_FALSE(log.mentions("info", "The device cache belongs to another content build"));
}

TEST_F(MobileProtocolTest, DeleteAllEmptiesTheCacheAndNothingElse) {
    auto shared = platform::SharedObject::getLocal("quorvent");
    // The shared object is saved under the same application name but is not part of the cache, so
    // deleteAll has to leave it alone.
    shared->data["userid"] = 42;
    ASSERT_TRUE(shared->flush());
    MobileProtocol protocol;
    protocol.store("res/a.txt", Amf3Value(std::string("a")));
    protocol.store("b.png", Amf3Value(Bytes{1}));
    protocol.deleteAll();
    EXPECT_FALSE(protocol.isStored("res/a.txt"));
    EXPECT_FALSE(protocol.isStored("b.png"));
    // The cache folder itself stays: is_empty throws for a path that does not exist.
    EXPECT_TRUE(std::filesystem::is_empty(cache()));
    EXPECT_EQ(platform::SharedObject::getLocal("quorvent")->data["userid"], 42);
}

TEST_F(MobileProtocolTest, DeleteAllRemovesLinksButNotWhatTheyLeadTo) {
    const auto outside = outsideFolder();
    MobileProtocol protocol;
    protocol.store("res/a.txt", Amf3Value(std::string("a")));
    // The link sits one level down, so the recursive deletion meets it on its way and must not
    // walk into it.
    std::filesystem::create_directory_symlink(outside, cache() / "res" / "link");
    protocol.deleteAll();
    EXPECT_TRUE(std::filesystem::is_empty(cache()));
    EXPECT_TRUE(std::filesystem::exists(outside / "a.txt"));
}

TEST_F(MobileProtocolTest, StopBatchStoreRaisesBatchEndedAlways) {
    MobileProtocol protocol;
    int ended = 0;
    protocol.batchEnded.add([&ended] { ++ended; });
    // The event comes even though no batch was started, so whoever waits for it is not left
    // hanging. The count of 1 after startBatchStore shows that starting raises nothing.
    protocol.stopBatchStore();
    protocol.startBatchStore();
    EXPECT_EQ(ended, 1);
    protocol.stopBatchStore();
    EXPECT_EQ(ended, 2);
}

TEST_F(MobileProtocolTest, TraceDirListsFilesWithTheirDepthAndSumsTheirSizes) {
    MobileProtocol protocol;
    protocol.store("a.txt", Amf3Value(std::string("abc")));
    protocol.store("sub/b.bin", Amf3Value(Bytes(10, 7)));
    log.clear();
    // Sizes are those of the files, not of the values: 2 bytes of marker and length plus 3 give 5,
    // and 2 plus 10 give 12. The starting depth of 2 sets the dashes: two for the cache folder,
    // three for its entries, four for those in "sub".
    EXPECT_EQ(protocol.traceDir(*protocol.folder(), 2), 5 + 12);
    EXPECT_TRUE(log.contains("verbose", "-- directory cache"));
    EXPECT_TRUE(log.contains("verbose", "--- file a.txt (size : 5)"));
    EXPECT_TRUE(log.contains("verbose", "--- directory sub"));
    EXPECT_TRUE(log.contains("verbose", "---- file b.bin (size : 12)"));
    EXPECT_EQ(log.entries().front().flag1, "mobile");
    EXPECT_EQ(log.entries().front().flag2, "directory");
}

TEST_F(MobileProtocolTest, TraceDirListsALinkLoopOnceWithoutWalkingIt) {
    MobileProtocol protocol;
    protocol.store("sub/a.txt", Amf3Value(std::string("abc")));
    // The link leads back to the cache folder above it, so following it would go round without
    // end.
    std::filesystem::create_directory_symlink(cache(), cache() / "sub" / "loop");
    log.clear();
    // Still just the 5 bytes of a.txt: the link adds nothing to the sum, and the file is not
    // counted again through it.
    EXPECT_EQ(protocol.traceDir(*protocol.folder()), 5);
    EXPECT_EQ(log.count("verbose", "-- link loop"), 1u);
}

TEST_F(MobileProtocolTest, WithoutAHomeNothingIsCached) {
    testsupport::ScopedEnvironment environment;
    // With these three variables unset there is no folder to store in. The store then fails with a
    // logged error, and isStored answers false.
    environment.unset("QUORVENT_HOME");
    environment.unset("XDG_DATA_HOME");
    environment.unset("HOME");
    MobileProtocol protocol;
    EXPECT_EQ(protocol.folder(), std::nullopt);
    EXPECT_FALSE(protocol.store("a.txt", Amf3Value(std::string("a"))));
    EXPECT_FALSE(protocol.isStored("a.txt"));
    EXPECT_TRUE(log.mentions("error", "no application storage folder"));
}

// The index file's text as rows of cells.
class HashedProtocolTest : public MobileProtocolTest {
protected:
    std::string indexText() const {
        MobileProtocol reader;
        auto value = reader.getStoredIndex("files-hash");
        return value ? std::get<std::string>(*value) : std::string("<none>");
    }

    // Digests the plain text, as the index does, and not the AMF3 file with its marker and length
    // bytes.
    static std::string md5(const std::string& text) { return *platform::crypto::Md5::hexDigest(text); }
};

TEST_F(HashedProtocolTest, WithoutAnIndexFileItStartsEmptyAndWritesNothing) {
    MobileProtocol protocol(true);
    ASSERT_NE(protocol.getHashManager(), nullptr);
    EXPECT_TRUE(protocol.getHashManager()->getFilesHash().empty());
    // Building the protocol must not create the index; it appears with the first change.
    EXPECT_FALSE(std::filesystem::exists(index()));
    EXPECT_EQ(MobileProtocol().getHashManager(), nullptr);
}

TEST_F(HashedProtocolTest, EveryStoreRewritesTheIndexWithOneRowPerPath) {
    MobileProtocol protocol(true);
    protocol.store("a.txt", Amf3Value(std::string("one")));
    protocol.store("a.txt", Amf3Value(std::string("two")));
    protocol.store("b;c.bin", Amf3Value(Bytes{1, 2, 3}));
    // The temporary Bytes lives until the end of the whole statement, so the span stays valid
    // while the digest is computed.
    const std::string bytesDigest = *platform::crypto::Md5::hexDigest(std::span<const std::uint8_t>(Bytes{1, 2, 3}));
    // a.txt has one row with the digest of its second value, and the path with a semicolon is
    // quoted so that it remains one cell.
    EXPECT_EQ(indexText(), "Id;value\r\na.txt;" + md5("two") + "\r\n\"b;c.bin\";" + bytesDigest + "\r\n");

    // A new cache reads the index back.
    MobileProtocol again(true);
    EXPECT_EQ(again.getHashManager()->getFilesHash().at("a.txt"), md5("two"));
    EXPECT_EQ(again.getHashManager()->getFilesHash().at("b;c.bin"), bytesDigest);
}

TEST_F(HashedProtocolTest, AnEntryNamedLikeTheIndexIsAnOrdinaryEntry) {
    MobileProtocol protocol(true);
    protocol.store("a.txt", Amf3Value(std::string("a")));
    // With the third argument true the digest is left out of the index, as the last check shows.
    protocol.store("skipped.txt", Amf3Value(std::string("s")), true);
    // Forms a complete index text with a wrong digest for a.txt. If the entry landed on the real
    // index, the next protocol would load that digest.
    const std::string forged = "Id;value\r\na.txt;" + md5("forged") + "\r\n";
    protocol.store("files-hash", Amf3Value(forged));
    EXPECT_EQ(protocol.getStored("files-hash"), Amf3Value(forged));
    MobileProtocol again(true);
    EXPECT_EQ(again.getHashManager()->getFilesHash().at("a.txt"), md5("a"));
    EXPECT_EQ(again.getHashManager()->getFilesHash().at("files-hash"), md5(forged));
    EXPECT_FALSE(again.getHashManager()->getFilesHash().contains("skipped.txt"));
}

TEST_F(HashedProtocolTest, DeletingRewritesTheIndexEvenForAPathNeverCached) {
    MobileProtocol protocol(true);
    protocol.store("a.txt", Amf3Value(std::string("a")));
    protocol.store("b.txt", Amf3Value(std::string("b")));
    protocol.deletePath("a.txt");
    EXPECT_EQ(indexText(), "Id;value\r\nb.txt;" + md5("b") + "\r\n");
    // Removing the file makes the rewrite visible: it can return with the row of b.txt only if it
    // is written from the table in memory, even though the path deleted next was unknown.
    std::filesystem::remove(index());
    protocol.deletePath("never.txt");
    EXPECT_EQ(indexText(), "Id;value\r\nb.txt;" + md5("b") + "\r\n");
}

TEST_F(HashedProtocolTest, DeleteAllForgetsTheIndexToo) {
    MobileProtocol protocol(true);
    protocol.store("old.txt", Amf3Value(std::string("old")));
    protocol.deleteAll();
    EXPECT_TRUE(protocol.getHashManager()->getFilesHash().empty());
    protocol.store("new.txt", Amf3Value(std::string("new")));
    // The row of old.txt must not come back with the next write, so deleteAll has to clear the
    // table in memory as well as the files.
    EXPECT_EQ(indexText(), "Id;value\r\nnew.txt;" + md5("new") + "\r\n");
}

TEST_F(HashedProtocolTest, AnIndexThatIsNoTextStartsEmpty) {
    std::filesystem::create_directories(index().parent_path());
    // This is valid AMF3, a byte array holding one byte. It decodes without trouble and has to be
    // turned down for its type.
    std::ofstream(index(), std::ios::binary) << "\x0C\x03\x01";
    MobileProtocol protocol(true);
    EXPECT_TRUE(protocol.getHashManager()->getFilesHash().empty());
    EXPECT_TRUE(log.mentions("error", "\"files-hash\" holds no text"));
}

TEST_F(HashedProtocolTest, AFailedIndexWriteIsLoggedAndRetriedWithEveryEntry) {
    MobileProtocol protocol(true);
    protocol.store("a.txt", Amf3Value(std::string("a")));
    std::filesystem::remove(index());
    // A folder in the place of the index file makes writing it fail, while the cache folder stays
    // writable.
    std::filesystem::create_directory(index());
    protocol.store("b.txt", Amf3Value(std::string("b")));
    EXPECT_TRUE(log.contains("error", "ERROR on writing hash file \"files-hash\"."));
    std::filesystem::remove(index());
    // The index is written whole, so this store also brings in b.txt, whose digest had stayed in
    // memory when its own write failed.
    protocol.store("c.txt", Amf3Value(std::string("c")));
    EXPECT_EQ(MobileProtocol(true).getHashManager()->getFilesHash().size(), 3u);
}

// The mark of the file a copy was made from lives beside the cache, never inside it, and goes with the copy.
TEST_F(MobileProtocolTest, TheSourceMarkOfACopyIsKeptBesideItUntilTheCopyChangesOrGoes) {
    MobileProtocol protocol;
    EXPECT_EQ(protocol.sourceMark("res/a.level"), std::nullopt);
    protocol.store("res/a.level", Amf3Value(std::string("level")));
    // Noting the mark comes after the store, because storing drops the mark of the path.
    protocol.noteSourceMark("res/a.level", "12 1.5 /content/res/a.level");
    protocol.store("res/b.level", Amf3Value(std::string("other")));
    protocol.noteSourceMark("res/b.level", "5 2.0 /content/res/b.level");
    // A new object knows the mark, so it was read from disk and not from memory.
    EXPECT_EQ(MobileProtocol().sourceMark("res/a.level"), "12 1.5 /content/res/a.level");
    EXPECT_FALSE(std::filesystem::exists(cache() / "res" / "a.level.mark"));
    // The mark adds nothing to the copy: marker, length 5 * 2 + 1 = 0x0B and the five letters.
    EXPECT_EQ(fileBytes("res/a.level"), (Bytes{0x06, 0x0B, 'l', 'e', 'v', 'e', 'l'}));

    // A copy stored again is of a file whose mark is not known yet.
    protocol.store("res/a.level", Amf3Value(std::string("level again")));
    EXPECT_EQ(protocol.sourceMark("res/a.level"), std::nullopt);
    protocol.noteSourceMark("res/a.level", "13 1.6 /content/res/a.level");
    protocol.deletePath("res/a.level");
    EXPECT_EQ(protocol.sourceMark("res/a.level"), std::nullopt);
    protocol.deleteAll();
    // This copy was not deleted on its own, so its mark can have gone only with deleteAll.
    EXPECT_EQ(protocol.sourceMark("res/b.level"), std::nullopt);

    // Only a mark of a sensible length is one.
    protocol.noteSourceMark("c.txt", std::string(SourceMark::maxLength + 1, 'x'));
    EXPECT_EQ(protocol.sourceMark("c.txt"), std::nullopt);
}

TEST_F(MobileProtocolTest, ACacheMadeForAnotherContentBuildStartsEmpty) {
    // The sample world made from a copy of its sources into an application folder of its own.
    const auto source = home.home() / "source";
    const auto application = home.home() / "application";
    // Works on a copy because a level is edited further down and the real sources must stay as
    // they are.
    std::filesystem::copy(QUORVENT_CONTENT_SOURCE, source, std::filesystem::copy_options::recursive);
    // An ASSERT inside a lambda leaves just the lambda, so after a failed generation the test is
    // marked as failed but carries on.
    const auto generate = [&] {
        const std::string command = std::string("'") + QUORVENT_PYTHON +
                                    "' '" QUORVENT_CONTENT_SOURCE "/make_content.py' '" + source.string() + "' '" +
                                    application.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    // Remembers the application folder when it is built and puts it back when the test ends, early
    // return included. It must therefore be declared before the folder is changed below.
    const struct Application {
        std::filesystem::path previous = platform::Folders::application();
        ~Application() { platform::Folders::setApplication(previous); }
    } restored;
    platform::Folders::setApplication(application);

    generate();
    // The steps build new MobileProtocol objects, so what they find comes from disk and not from
    // an earlier object's memory.
    EXPECT_TRUE(MobileProtocol().store("res/Cellar.level", Amf3Value(std::string("old level"))));
    // Made again from the same sources, the content is the same build.
    generate();
    EXPECT_TRUE(MobileProtocol().isStored("res/Cellar.level"));
    EXPECT_FALSE(log.mentions("info", "The device cache belongs to another content build"));

    // The stream is a temporary and closes with this statement, so the added line is on disk
    // before the content is generated again.
    std::ofstream(source / "res/Cellar.level", std::ios::app) << "<!-- moved the door -->\n";
    generate();
    // The expected message contains the new build's identifier, read from the first line of the
    // generated file instead of being fixed here.
    std::ifstream buildFile(application / "content-build");
    std::string build;
    std::getline(buildFile, build);
    MobileProtocol updated;
    EXPECT_FALSE(updated.isStored("res/Cellar.level"));
    EXPECT_TRUE(log.contains(
        "info", "The device cache belongs to another content build than \"" + build + "\": it starts empty"));
    EXPECT_TRUE(updated.store("res/Cellar.level", Amf3Value(std::string("new level"))));
    // The cache now belongs to the new build: another protocol keeps the entry and does not empty
    // the cache a second time.
    EXPECT_TRUE(MobileProtocol().isStored("res/Cellar.level"));
}

} // namespace
} // namespace quorvent::assets::storage::impl
