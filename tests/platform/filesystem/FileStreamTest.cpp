/*
 * Writes and reads AMF3 values and raw bytes through FileStream inside a temporary home. The
 * helpers store() and fetch() do a whole open, transfer and close on one file, and contentOf()
 * reads the same file without FileStream, so the bytes on disk can be checked separately. New
 * content takes the place of the old when a write is closed, and a write that is never closed
 * leaves nothing behind. The remaining cases are refusals: wrong mode, missing permission, damaged
 * content, and folders or files in the way.
 */
#include "platform/filesystem/FileStream.h"

#include "platform/StoragePermission.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform::filesystem {
namespace {

using Bytes = std::vector<std::uint8_t>;

class FileStreamTest : public ::testing::Test {
protected:
    // The permission status is static and outlives the fixture, so it is set back here even when a
    // test that denied it has failed.
    ~FileStreamTest() override { StoragePermission::setStatus(PermissionStatus::granted); }

    // A path that does not resolve fails the test but still yields a File, the storage folder,
    // because a gtest ASSERT cannot be used in a function that returns a value.
    File file(const std::string& relative) const {
        std::string error;
        auto resolved = File::applicationStorageDirectory()->resolvePath(relative, error);
        EXPECT_TRUE(resolved) << error;
        return resolved.value_or(File(home.storage()));
    }

    // Writes `value` as one object in a new content of the file.
    bool store(const std::string& relative, const amf::Amf3Value& value, std::string& error) const {
        FileStream stream;
        // The chain stops at the first failure, leaving its message in error; close() is part of
        // the result because the new content is put in place there.
        return stream.open(file(relative), FileMode::write, error) && stream.writeObject(value, error) &&
               stream.close(error);
    }

    std::optional<amf::Amf3Value> fetch(const std::string& relative, std::string& error) const {
        FileStream stream;
        if (!stream.open(file(relative), FileMode::read, error)) {
            return std::nullopt;
        }
        return stream.readObject(error);
    }

    std::string contentOf(const std::string& relative) const {
        std::ifstream in(home.storage() / relative, std::ios::binary);
        // The empty braces are the end-of-stream iterator, so this takes the whole file.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::vector<std::string> namesIn(const std::filesystem::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    testsupport::TempHome home;
};

TEST_F(FileStreamTest, ObjectsRoundTripAndCreateTheirFolders) {
    const std::vector<std::pair<std::string, amf::Amf3Value>> cases = {
        {"res/text.csv", std::string("Id;value\r\nx;1")},
        {"res/deep/er/image.png", Bytes{0x89, 'P', 'N', 'G', 0, 0xFF}},
        {"empty.txt", std::string()},
        {"empty.bin", Bytes{}},
    };
    for (const auto& [relative, value] : cases) {
        SCOPED_TRACE(relative);
        std::string error;
        ASSERT_TRUE(store(relative, value, error)) << error;
        EXPECT_EQ(fetch(relative, error), value) << error;
    }
    // An AMF3 string is the marker 0x06, then its length doubled plus one, then the text: 13 bytes
    // give 27, or 0x1B.
    EXPECT_EQ(contentOf("res/text.csv").substr(0, 2), "\x06\x1B");
}

TEST_F(FileStreamTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    std::string error;
    // The first content is longer than the second, so a write over the old bytes would leave a
    // tail of x behind. For "short" the length byte is 5 * 2 + 1 = 0x0B.
    ASSERT_TRUE(store("a.txt", std::string(100, 'x'), error)) << error;
    ASSERT_TRUE(store("a.txt", std::string("short"), error)) << error;
    EXPECT_EQ(contentOf("a.txt"), std::string("\x06\x0Bshort"));
    EXPECT_EQ(namesIn(home.storage()), std::vector<std::string>{"a.txt"});
}

TEST_F(FileStreamTest, AWriteLeftWithoutCloseIsDiscarded) {
    std::string error;
    ASSERT_TRUE(store("a.txt", std::string("old"), error));
    {
        FileStream stream;
        ASSERT_TRUE(stream.open(file("a.txt"), FileMode::write, error));
        ASSERT_TRUE(stream.writeObject(std::string("new"), error));
        // Opening the stream again completes the write to a.txt. The one to b.txt is still open
        // when the block ends, and the destructor drops it.
        ASSERT_TRUE(stream.open(file("b.txt"), FileMode::write, error));
        ASSERT_TRUE(stream.writeObject(std::string("lost"), error));
        EXPECT_EQ(contentOf("a.txt"), std::string("\x06\x07new")) << "opening again closed the write before";
    }
    EXPECT_FALSE(std::filesystem::exists(home.storage() / "b.txt"));
    EXPECT_EQ(namesIn(home.storage()), std::vector<std::string>{"a.txt"});
}

TEST_F(FileStreamTest, BytesAndObjectsShareTheStream) {
    std::string error;
    {
        FileStream stream;
        ASSERT_TRUE(stream.open(file("mixed"), FileMode::write, error));
        ASSERT_TRUE(stream.writeObject(std::string("head"), error));
        ASSERT_TRUE(stream.writeBytes(Bytes{1, 2, 3}, error));
        ASSERT_TRUE(stream.close(error)) << error;
    }
    FileStream stream;
    ASSERT_TRUE(stream.open(file("mixed"), FileMode::read, error));
    // "head" takes 1 marker byte, 1 length byte and 4 characters, and the raw bytes add 3. Raw
    // bytes carry no length of their own, so readBytes takes all that is left.
    EXPECT_EQ(stream.bytesAvailable(), 9u);
    EXPECT_EQ(stream.readObject(error), amf::Amf3Value(std::string("head")));
    EXPECT_EQ(stream.bytesAvailable(), 3u);
    EXPECT_EQ(stream.readBytes(error), (Bytes{1, 2, 3}));
    EXPECT_EQ(stream.bytesAvailable(), 0u);
    EXPECT_FALSE(stream.readObject(error));
}

TEST_F(FileStreamTest, UnreadableContentIsACleanFailure) {
    std::filesystem::create_directories(home.storage() / "folder");
    std::ofstream(home.storage() / "empty", std::ios::binary).flush();
    // 0x0C marks a byte array, and the high bit of 0x81 announces another length byte that never
    // comes.
    std::ofstream(home.storage() / "damaged", std::ios::binary) << "\x0C\x81";
    // Starts with the AMF3 marker for an object, a kind of value these reads do not accept.
    std::ofstream(home.storage() / "foreign", std::ios::binary) << "\x0A\x0B\x01\x01";
    // A plain blocking open for reading would wait on a pipe that has no writer, so this test
    // would hang if open() did not turn such files down.
    ASSERT_EQ(::mkfifo((home.storage() / "pipe").c_str(), 0600), 0);

    for (const char* relative : {"missing", "empty", "damaged", "foreign"}) {
        SCOPED_TRACE(relative);
        std::string error;
        EXPECT_FALSE(fetch(relative, error));
        EXPECT_FALSE(error.empty());
    }
    // These have to fail in open() itself, with this text, whereas the files above may fail in
    // either open or read.
    for (const char* relative : {"folder", "pipe"}) {
        SCOPED_TRACE(relative);
        FileStream stream;
        std::string error;
        EXPECT_FALSE(stream.open(file(relative), FileMode::read, error));
        EXPECT_EQ(error, "not a file");
    }
}

TEST_F(FileStreamTest, AFolderCannotBeWrittenOver) {
    std::filesystem::create_directories(home.storage() / "res" / "inner");
    std::string error;
    EXPECT_FALSE(store("res", std::string("x"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(home.storage() / "res" / "inner"));
    // The failed write must not leave its temporary file next to the folder either.
    EXPECT_EQ(namesIn(home.storage()), std::vector<std::string>{"res"});
}

TEST_F(FileStreamTest, AFileInTheWayOfAFolderFailsTheWrite) {
    std::string error;
    ASSERT_TRUE(store("res", std::string("a file"), error));
    // The write needs a folder named "res", and a plain file already has that name.
    EXPECT_FALSE(store("res/a.txt", std::string("x"), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FileStreamTest, OperationsOutsideTheirModeAreRefused) {
    std::string error;
    FileStream idle;
    EXPECT_FALSE(idle.readObject(error));
    EXPECT_FALSE(idle.writeObject(std::string("x"), error));
    // Closing a stream that was never opened counts as success, so callers may close without
    // checking first.
    EXPECT_TRUE(idle.close(error));

    ASSERT_TRUE(store("a.txt", std::string("a"), error));
    FileStream reading;
    ASSERT_TRUE(reading.open(file("a.txt"), FileMode::read, error));
    EXPECT_FALSE(reading.writeBytes(Bytes{1}, error));
    EXPECT_EQ(error, "stream not open for writing");

    FileStream writing;
    ASSERT_TRUE(writing.open(file("b.txt"), FileMode::write, error));
    EXPECT_FALSE(writing.readObject(error));
    EXPECT_EQ(error, "stream not open for reading");
}

TEST_F(FileStreamTest, OpeningNeedsTheStoragePermission) {
    std::string error;
    // The file is stored while permission is still granted, so that the refused read cannot be
    // blamed on a missing file and the refused write has content to leave untouched.
    ASSERT_TRUE(store("a.txt", std::string("a"), error));
    StoragePermission::setStatus(PermissionStatus::denied);
    for (auto mode : {FileMode::read, FileMode::write}) {
        FileStream stream;
        EXPECT_FALSE(stream.open(file("a.txt"), mode, error));
        EXPECT_EQ(error, "storage permission not granted");
    }
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \x03 escape.
    EXPECT_EQ(contentOf("a.txt"), std::string("\x06\x03"
                                              "a"));
}

} // namespace
} // namespace platform::filesystem
