/*
 * Exercises File on real folders under a temporary home: finding the application folders,
 * resolving names below them, asking about entries, listing, creating and deleting. Tests set the
 * scene with writeFile(), which goes straight to the disk and so works whatever the storage
 * permission is. They then act through File and mostly check the outcome with std::filesystem.
 * Operations that change the disk return false and fill error when they fail, while queries about
 * a missing entry answer with false, nullopt or an empty list.
 */
#include "platform/filesystem/File.h"

#include "platform/StoragePermission.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::filesystem {
namespace {

class FileTest : public ::testing::Test {
protected:
    // The status is shared by all tests in the process, so a test that changes it must not pass it
    // on to the next.
    ~FileTest() override { StoragePermission::setStatus(PermissionStatus::granted); }

    // Dereferences the optional unchecked, so it may be called only while the home can be found.
    File storage() const { return *File::applicationStorageDirectory(); }

    // When resolving fails, the test is marked as failed and goes on with the storage folder
    // instead of an empty optional.
    File resolved(const std::string& relative) const {
        std::string error;
        auto file = storage().resolvePath(relative, error);
        EXPECT_TRUE(file) << error;
        return file.value_or(storage());
    }

    static void writeFile(const std::filesystem::path& path, const std::string& content) {
        // An ofstream does not create missing folders, so the parents have to be there first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    testsupport::TempHome home;
};

TEST_F(FileTest, TheApplicationFoldersAreThoseOfTheHome) {
    EXPECT_EQ(File::applicationStorageDirectory()->nativePath(), home.storage());
    EXPECT_EQ(File::documentsDirectory()->nativePath(), home.documents());
}

TEST_F(FileTest, ResolvingConfinesThePath) {
    std::string error;
    EXPECT_FALSE(storage().resolvePath("../documents/log.txt", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(resolved("res/a.png").nativePath(), home.storage() / "res" / "a.png");
    EXPECT_EQ(resolved("res/a.png").name(), "a.png");
}

TEST_F(FileTest, ExistenceKindAndSize) {
    writeFile(home.storage() / "res" / "a.bin", "12345");
    EXPECT_TRUE(resolved("res/a.bin").exists());
    EXPECT_FALSE(resolved("res/a.bin").isDirectory());
    EXPECT_EQ(resolved("res/a.bin").size(), 5u);
    EXPECT_TRUE(resolved("res").exists());
    EXPECT_TRUE(resolved("res").isDirectory());
    // A folder and a missing entry both have no size, which is not the same as the size 0 of an
    // empty file.
    EXPECT_EQ(resolved("res").size(), std::nullopt);
    EXPECT_FALSE(resolved("res/none").exists());
    EXPECT_EQ(resolved("res/none").size(), std::nullopt);
}

TEST_F(FileTest, ListingIsSortedByName) {
    // Created in the order b, a, c, so the expected list cannot come from creation order. The file
    // inside "a" must not show up, since a listing covers direct entries only.
    writeFile(home.storage() / "b.txt", "");
    writeFile(home.storage() / "a" / "inner.txt", "");
    writeFile(home.storage() / "c.txt", "");
    std::vector<std::string> names;
    for (const auto& entry : storage().getDirectoryListing()) {
        names.push_back(entry.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b.txt", "c.txt"}));
    // A missing folder and a plain file both list as empty, so an empty result does not prove that
    // the folder exists.
    EXPECT_TRUE(resolved("missing").getDirectoryListing().empty());
    EXPECT_TRUE(resolved("b.txt").getDirectoryListing().empty());
}

TEST_F(FileTest, CreatingAFolderCreatesItsParents) {
    std::string error;
    EXPECT_TRUE(resolved("a/b/c").createDirectory(error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(home.storage() / "a" / "b" / "c"));
    // Repeating the call succeeds, so callers need not test for the folder first; only something
    // that is not a folder, like "plain" below, makes it fail.
    EXPECT_TRUE(resolved("a/b/c").createDirectory(error)) << "an existing folder is fine";

    writeFile(home.storage() / "plain", "x");
    EXPECT_FALSE(resolved("plain").createDirectory(error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FileTest, DeletingFilesAndFolders) {
    writeFile(home.storage() / "res" / "a.bin", "a");
    writeFile(home.storage() / "res" / "deep" / "b.bin", "b");
    std::string error;

    EXPECT_FALSE(resolved("res").deleteFile(error)) << "a folder is not a file";
    EXPECT_TRUE(resolved("res/a.bin").deleteFile(error)) << error;
    EXPECT_FALSE(std::filesystem::exists(home.storage() / "res" / "a.bin"));
    EXPECT_FALSE(resolved("res/a.bin").deleteFile(error)) << "nothing left to delete";

    // Without the recursive flag a folder with content is refused and must keep that content,
    // which the next line checks two levels down.
    EXPECT_FALSE(resolved("res").deleteDirectory(false, error)) << "not empty";
    EXPECT_TRUE(std::filesystem::exists(home.storage() / "res" / "deep" / "b.bin"));
    EXPECT_TRUE(resolved("res").deleteDirectory(true, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(home.storage() / "res"));

    writeFile(home.storage() / "plain", "x");
    EXPECT_FALSE(resolved("plain").deleteDirectory(true, error)) << "a file is not a folder";
    EXPECT_TRUE(std::filesystem::exists(home.storage() / "plain"));
}

TEST_F(FileTest, DeletingALinkedFolderLeavesItsTargetAlone) {
    const auto outside = home.home() / "outside";
    writeFile(outside / "keep.txt", "keep");
    std::filesystem::create_directories(home.storage());
    std::filesystem::create_directory_symlink(outside, home.storage() / "link");
    // Built from the path directly, so no confinement check comes between the test and a link that
    // leads outside the storage folder.
    const File link(home.storage() / "link");

    std::string error;
    // The recursive flag is set on purpose: following the link would empty the outside folder. To
    // File a link counts as a file, so deleteFile removes it and leaves keep.txt where it is.
    EXPECT_FALSE(link.deleteDirectory(true, error));
    EXPECT_TRUE(link.deleteFile(error)) << "the link itself goes: " << error;
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
}

TEST_F(FileTest, ChangesNeedTheStoragePermission) {
    writeFile(home.storage() / "a.bin", "a");
    writeFile(home.storage() / "folder" / "b.bin", "b");
    // Anything but granted is refused, including unknown and onlyWhenInUse. Resolving a path needs
    // no permission, so resolved() still succeeds here.
    for (auto status : {PermissionStatus::denied, PermissionStatus::unknown, PermissionStatus::onlyWhenInUse}) {
        StoragePermission::setStatus(status);
        std::string error;
        EXPECT_FALSE(resolved("new").createDirectory(error));
        EXPECT_EQ(error, "storage permission not granted");
        EXPECT_FALSE(resolved("a.bin").deleteFile(error));
        EXPECT_FALSE(resolved("folder").deleteDirectory(true, error));
    }
    // Checked on disk after all three rounds, because a false return alone would not show that
    // nothing was changed.
    EXPECT_FALSE(std::filesystem::exists(home.storage() / "new"));
    EXPECT_TRUE(std::filesystem::exists(home.storage() / "a.bin"));
    EXPECT_TRUE(std::filesystem::exists(home.storage() / "folder" / "b.bin"));
}

TEST_F(FileTest, NoFoldersWithoutAHome) {
    // With the three variables unset both lookups come back empty. The case calls File directly,
    // as storage() would dereference that empty optional.
    testsupport::ScopedEnvironment environment;
    for (const char* variable : {"QUORVENT_HOME", "XDG_DATA_HOME", "HOME"}) {
        environment.unset(variable);
    }
    EXPECT_FALSE(File::applicationStorageDirectory());
    EXPECT_FALSE(File::documentsDirectory());
}

} // namespace
} // namespace platform::filesystem
