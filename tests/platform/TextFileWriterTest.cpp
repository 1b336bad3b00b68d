/*
 * Creates text files in a temporary home and reads them back while their writers are still open,
 * to check that text arrives at once, that a taken name gets a number, and that failure gives
 * null.
 */
#include "platform/TextFileWriter.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Binary mode keeps line ends as written. A file that cannot be opened gives an empty string, the
// same as an empty file.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TextFileWriter, CreatesTheFolderAndWritesStraightThrough) {
    testsupport::TempHome home;
    // Neither level exists yet, so both must be made.
    auto folder = home.home() / "a" / "b";
    auto writer = TextFileWriter::createNew(folder, "log", ".txt");
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->path(), folder / "log.txt");

    EXPECT_TRUE(writer->write("first\n"));
    // Readable before the writer is closed: nothing waits in a buffer.
    EXPECT_EQ(contents(folder / "log.txt"), "first\n");
    EXPECT_TRUE(writer->write("second\n"));
    EXPECT_EQ(contents(folder / "log.txt"), "first\nsecond\n");
}

TEST(TextFileWriter, NeverReplacesAnExistingFile) {
    testsupport::TempHome home;
    auto folder = home.home();
    auto first = TextFileWriter::createNew(folder, "log", ".txt");
    auto second = TextFileWriter::createNew(folder, "log", ".txt");
    auto third = TextFileWriter::createNew(folder, "log", ".txt");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    // The plain name counts as the first, so numbering starts at 2.
    EXPECT_EQ(second->path(), folder / "log-2.txt");
    EXPECT_EQ(third->path(), folder / "log-3.txt");

    // Both writers are open at once, and each must reach its own file.
    first->write("one");
    second->write("two");
    EXPECT_EQ(contents(folder / "log.txt"), "one");
    EXPECT_EQ(contents(folder / "log-2.txt"), "two");
}

TEST(TextFileWriter, FailsWhenTheFolderCannotBeMade) {
    testsupport::TempHome home;
    std::ofstream(home.home() / "occupied") << "a file where the folder should be";
    EXPECT_EQ(TextFileWriter::createNew(home.home() / "occupied", "log", ".txt"), nullptr);
}

} // namespace
} // namespace platform
