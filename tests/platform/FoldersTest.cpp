/*
 * Checks where Folders places the documents and storage folders for different sets of environment
 * variables. Each FoldersCase gives four variables and the two paths expected; the test sets or
 * unsets all four before it asks Folders. The fixture switches the application name meanwhile, as
 * that name is part of some expected paths.
 */
#include "platform/Folders.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

struct FoldersCase {
    // Also names the test instance, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Here and in the next three fields, nullopt means the variable is unset.
    std::optional<std::string> quorventHome;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> xdgDocumentsDir;
    std::optional<std::string> home;
    std::string documents;
    std::string storage;
};

std::ostream& operator<<(std::ostream& out, const FoldersCase& test) {
    return out << test.name;
}

class FoldersFromEnvironment : public ::testing::TestWithParam<FoldersCase> {
protected:
    void SetUp() override { Folders::setApplicationName("skerrowin"); }
    // The name is set on the class, not on an object, so later tests would otherwise still see
    // "skerrowin".
    void TearDown() override { Folders::setApplicationName("quorvent"); }
};

TEST_P(FoldersFromEnvironment, PlacesTheFolders) {
    const auto& test = GetParam();
    testsupport::ScopedEnvironment environment;
    auto apply = [&](const char* variable, const std::optional<std::string>& value) {
        // Unsetting matters too: the machine's own HOME would otherwise reach the NoHomeAtAll
        // case.
        value ? environment.set(variable, *value) : environment.unset(variable);
    };
    apply("QUORVENT_HOME", test.quorventHome);
    apply("XDG_DATA_HOME", test.xdgDataHome);
    apply("XDG_DOCUMENTS_DIR", test.xdgDocumentsDir);
    apply("HOME", test.home);

    EXPECT_EQ(Folders::documents().string(), test.documents);
    EXPECT_EQ(Folders::storage().string(), test.storage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersFromEnvironment,
    ::testing::Values(
        FoldersCase{"QuorventHomeWins", "/q", "/x", "/d", "/h", "/q/documents", "/q/storage"},
        // The game's log folder, named after it, lies once in the user's documents, not in its own data folder.
        FoldersCase{"XdgFolders", std::nullopt, "/x", "/d", "/h", "/d", "/x/skerrowin/storage"},
        FoldersCase{"HomeFallback", std::nullopt, std::nullopt, std::nullopt, "/h", "/h/Documents",
                    "/h/.local/share/skerrowin/storage"},
        FoldersCase{"RelativePathsAreIgnored", "rel", "rel/x", "rel/d", "/h", "/h/Documents",
                    "/h/.local/share/skerrowin/storage"},
        FoldersCase{"NoHomeAtAll", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform
