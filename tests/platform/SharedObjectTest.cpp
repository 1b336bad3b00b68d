/*
 * Stores values under a name in a file below a temporary home and checks what a later read of the
 * same name gives back. In these cases getLocal goes to the file each time, so a test can write
 * through one object and check through another. Content that cannot be used gives an empty object
 * with a reason, while a name that is not allowed, or no storage folder, gives null. The temporary
 * home has to exist before the first getLocal, as the path is worked out from it.
 */
#include "platform/SharedObject.h"

#include "support/RecordingDiagnostics.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace platform {
namespace {

TEST(SharedObject, ValuesSurviveUntilTheNextRead) {
    testsupport::TempHome home;
    auto written = SharedObject::getLocal("quorvent");
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->data.empty());
    written->data["userid"] = 1234;
    ASSERT_TRUE(written->flush());
    EXPECT_TRUE(std::filesystem::is_regular_file(written->file()));
    // The file lies exactly one folder below the storage folder.
    EXPECT_EQ(written->file().parent_path().parent_path(), home.storage());

    auto read = SharedObject::getLocal("quorvent");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->data["userid"], 1234);
}

TEST(SharedObject, UnflushedValuesAreNotKept) {
    testsupport::TempHome home;
    // The object is gone at the end of this statement without a flush, so the next line also shows
    // that destruction does not save.
    SharedObject::getLocal("quorvent")->data["userid"] = 1;
    EXPECT_FALSE(SharedObject::getLocal("quorvent")->data.contains("userid"));
}

TEST(SharedObject, ACorruptFileReadsAsEmpty) {
    testsupport::TempHome home;
    auto object = SharedObject::getLocal("quorvent");
    // Makes sure the folder is there; otherwise the stream below would fail silently and the test
    // would be about an absent file.
    std::filesystem::create_directories(object->file().parent_path());
    std::ofstream(object->file()) << "{\"userid\": 12"; // cut short

    auto reread = SharedObject::getLocal("quorvent");
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(reread->data.is_object());
    EXPECT_TRUE(reread->data.empty());
}

TEST(SharedObject, AFileThatIsNotAnObjectReadsAsEmpty) {
    testsupport::TempHome home;
    auto object = SharedObject::getLocal("quorvent");
    std::filesystem::create_directories(object->file().parent_path());
    // Well-formed JSON with the wrong kind of root, so parsing succeeds and the check on the type
    // has to catch it.
    std::ofstream(object->file()) << "[1, 2]";
    EXPECT_TRUE(SharedObject::getLocal("quorvent")->data.is_object());
}

TEST(SharedObject, AFileNestedTooDeepOrTooLargeReadsAsEmptyAndSaysWhy) {
    testsupport::TempHome home;
    const auto file = SharedObject::getLocal("quorvent")->file();
    std::filesystem::create_directories(file.parent_path());
    const std::size_t depth = 200000;
    const std::string deep = R"({"userid":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    // 13 bytes over the cap: 11 before the run of x and 2 after it.
    const std::string large = R"({"userid":")" + std::string(SharedObject::maxFileBytes, 'x') + "\"}";
    // Pairs hold pointers to the two texts, as the items of an initializer list are copied and one
    // text is over 16 MB.
    for (const auto& [content, reason] : {std::pair{&deep, "it nests deeper than 512 levels"},
                                          std::pair{&large, "it is larger than the cap of 16777216 bytes"}}) {
        SCOPED_TRACE(reason);
        // Truncates what the flush of the turn before left. The temporary stream closes at the end
        // of the statement, so the content is on file before it is read.
        std::ofstream(file, std::ios::trunc) << *content;
        testsupport::RecordingDiagnostics diagnostics;
        auto reread = SharedObject::getLocal("quorvent");
        EXPECT_TRUE(reread->data.empty());
        EXPECT_NE(reread->readError().find(reason), std::string::npos) << reread->readError();
        EXPECT_EQ(diagnostics.count("warning", "is read as empty: " + std::string(reason)), 1u);
        // An object read as empty is still usable, and its flush replaces the file that was
        // refused.
        reread->data["userid"] = 3;
        EXPECT_TRUE(reread->flush());
        EXPECT_EQ(SharedObject::getLocal("quorvent")->data["userid"], 3);
    }
}

// A pipe in the file's place would block the program; a device through a link would be read without end.
TEST(SharedObject, OnlyARegularFileIsRead) {
    testsupport::TempHome home;
    const auto file = SharedObject::getLocal("quorvent")->file();
    std::filesystem::create_directories(file.parent_path());
    // An ASSERT inside a lambda leaves only the lambda, so after a failed mkfifo the loop below
    // goes on.
    const std::vector<std::function<void()>> places = {
        [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink("/dev/zero", file); },
        [&] { std::filesystem::create_directory(file); },
    };
    for (const auto& place : places) {
        // Clears the place of the turn before: the pipe, the link itself and not its target, or
        // the empty folder. With nothing there, as in the first turn, remove just returns false.
        std::filesystem::remove(file);
        place();
        testsupport::RecordingDiagnostics diagnostics;
        auto read = SharedObject::getLocal("quorvent");
        EXPECT_TRUE(read->data.empty());
        EXPECT_EQ(read->readError(), "it is not a file");
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_EQ(diagnostics.lines[0].text,
                  "The shared object \"" + file.string() + "\" is read as empty: it is not a file");
    }
}

TEST(SharedObject, FlushReportsAStorageFolderThatCannotBeWritten) {
    testsupport::TempHome home;
    // A file sits where the storage folder belongs, so no folder can be made. getLocal still gives
    // an object, and only flush reports the trouble.
    std::ofstream(home.storage()) << "a file where the folder should be";
    auto object = SharedObject::getLocal("quorvent");
    ASSERT_NE(object, nullptr);
    object->data["userid"] = 5;
    EXPECT_FALSE(object->flush());
}

TEST(SharedObject, RefusesNamesThatWouldLeaveItsFolder) {
    testsupport::TempHome home;
    // More than path separators is refused: a leading dot and a space are too. Refusal is a null
    // pointer, not an exception.
    for (const char* name : {"", "..", "../escape", "a/b", ".hidden", "with space"}) {
        EXPECT_EQ(SharedObject::getLocal(name), nullptr) << name;
    }
}

TEST(SharedObject, NoneWithoutAStorageFolder) {
    testsupport::ScopedEnvironment environment;
    // All three are cleared so that nothing in the environment the tests run in can supply a
    // folder.
    environment.unset("QUORVENT_HOME");
    environment.unset("XDG_DATA_HOME");
    environment.unset("HOME");
    EXPECT_EQ(SharedObject::getLocal("quorvent"), nullptr);
}

} // namespace
} // namespace platform
