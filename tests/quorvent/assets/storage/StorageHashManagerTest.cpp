/*
 * Checks the table that maps cached paths to content digests, and its form as CSV text. Values go
 * in through addHash, which takes the digest from the built-in hash or from a custom function, and
 * the table comes out as a map or as text. A round trip through the CSV parser ties the two forms
 * together. No files are touched; each test builds its own manager.
 */
#include "quorvent/assets/storage/StorageHashManager.h"

#include "quorvent/standard/file/csv/ParserCsv.h"
#include "quorvent/standard/file/text/CsvText.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace quorvent::assets::storage {
namespace {

using platform::amf::Amf3Value;

TEST(StorageHashManager, DigestsAre32LowerCaseHexDigitsOfTextOrBytes) {
    StorageHashManager manager;
    const auto text = manager.getHash("a.txt", Amf3Value(std::string("abc")));
    ASSERT_TRUE(text);
    // This is the well-known MD5 digest of "abc".
    EXPECT_EQ(*text, "900150983cd24fb0d6963f7d28e17f72");
    // Path and value type both differ from the call above, yet the digest must be equal, so
    // neither of them may enter the hash.
    const auto bytes = manager.getHash("a.bin", Amf3Value(std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(bytes, text);
    // isxdigit accepts upper-case digits too, hence the second condition.
    EXPECT_TRUE(std::all_of(text->begin(), text->end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
}

TEST(StorageHashManager, StoringAPathTwiceKeepsOneEntryWithTheLastDigest) {
    testsupport::RecordingLog log;
    StorageHashManager manager;
    manager.addHash("a.txt", Amf3Value(std::string("one")));
    manager.addHash("a.txt", Amf3Value(std::string("two")));
    ASSERT_EQ(manager.getFilesHash().size(), 1u);
    EXPECT_EQ(manager.getFilesHash().at("a.txt"), *StorageHashManager::getHashFromString("two"));
    EXPECT_TRUE(log.contains("verbose", "start hashing \"a.txt\"."));
    EXPECT_TRUE(log.contains("verbose", "hashing of \"a.txt\" is ended."));
}

TEST(StorageHashManager, ACustomDigestDecidesAloneAndNoneKeepsTheOldEntry) {
    StorageHashManager manager;
    manager.addHash("a.txt", Amf3Value(std::string("one")));
    const std::string before = manager.getFilesHash().at("a.txt");
    // Answers for b.txt and gives none for other paths.
    manager.setCustomHashFunc([](std::string_view path, const Amf3Value&) -> std::optional<std::string> {
        if (path == "b.txt") {
            return "custom";
        }
        return std::nullopt;
    });
    manager.addHash("a.txt", Amf3Value(std::string("two")));
    manager.addHash("b.txt", Amf3Value(std::string("b")));
    // The digest of "two" was not taken instead: with a custom function set, an empty answer
    // leaves the entry as it was and does not fall back to the built-in hash.
    EXPECT_EQ(manager.getFilesHash().at("a.txt"), before);
    EXPECT_EQ(manager.getFilesHash().at("b.txt"), "custom");
    // A null function brings the built-in hash back, so the next addHash replaces "custom" with
    // the digest of "b".
    manager.setCustomHashFunc(nullptr);
    manager.addHash("b.txt", Amf3Value(std::string("b")));
    EXPECT_EQ(manager.getFilesHash().at("b.txt"), *StorageHashManager::getHashFromString("b"));
}

TEST(StorageHashManager, TheTableRoundTripsThroughCsvWithAwkwardPaths) {
    StorageHashManager manager;
    // The separator, the quote character and a line break would each split or damage a row if the
    // path were written without CSV quoting.
    for (const char* path : {"plain.txt", "with;semicolon.txt", "with \"quotes\".txt", "line\nbreak.txt"}) {
        manager.addHash(path, Amf3Value(std::string(path)));
    }
    manager.prepareFilesHashData();
    const std::string text = manager.getFilesHashData();
    EXPECT_EQ(text.rfind("Id;value\r\n", 0), 0u);
    standard::file::csv::ParserCsv parser;
    const auto back = StorageHashManager::createFilesHashMap(standard::file::text::CsvText(parser.parseContent(text)));
    // Compares whole maps, so a changed path, a lost row and a wrong digest would all show up
    // here.
    EXPECT_EQ(back, manager.getFilesHash());
}

TEST(StorageHashManager, DefaultsAndRemoval) {
    StorageHashManager manager;
    EXPECT_EQ(manager.getStorageFileName(), "files-hash");
    EXPECT_EQ(StorageHashManager(nullptr, "index.csv").getStorageFileName(), "index.csv");
    manager.addHash("a.txt", Amf3Value(std::string("a")));
    manager.removeHash("a.txt");
    // Removing a path that was not added must do nothing.
    manager.removeHash("never.txt");
    EXPECT_TRUE(manager.getFilesHash().empty());
    // An empty table still yields the header row.
    EXPECT_EQ(manager.getFilesHashData(), "Id;value\r\n");
}

} // namespace
} // namespace quorvent::assets::storage
