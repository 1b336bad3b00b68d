/*
 * Checks which relative paths may be joined to a base folder and which are refused. The first two
 * cases look at the text of the path, against a base they do not create; the last uses real links
 * on disk. An accepted path comes back joined to the base, while a refusal gives no path and a
 * reason in error.
 */
#include "platform/filesystem/ConfinedPath.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform::filesystem {
namespace {

struct AcceptedCase {
    std::string relative;
    std::string inside;
};

TEST(ConfinedPathTest, PlainRelativePathsJoinTheBase) {
    const std::filesystem::path base = "/srv/app/storage";
    // Dots matter only as whole segments, so "..a" and "..." are ordinary names, and percent
    // escapes are not decoded. "a/" keeps its slash, which path comparison counts as an empty last
    // element.
    const std::vector<AcceptedCase> cases = {
        {"a", "a"},
        {"res/scene.level", "res/scene.level"},
        {"./a", "a"},
        {"a//b", "a/b"},
        {"a/./b", "a/b"},
        {"a/", "a/"},
        {"..a", "..a"},
        {"a..", "a.."},
        {"a/..b/c", "a/..b/c"},
        {"...", "..."},
        {"%2e%2e/x", "%2e%2e/x"},
        {"~", "~"},
        {"files-hash", "files-hash"},
    };
    for (const auto& [relative, inside] : cases) {
        SCOPED_TRACE(relative);
        std::string error;
        auto path = ConfinedPath::resolve(base, relative, error);
        ASSERT_TRUE(path) << error;
        EXPECT_EQ(*path, base / inside);
    }
}

TEST(ConfinedPathTest, PathsThatCouldLeaveTheBaseAreRefused) {
    // Any ".." segment is refused, even in "a/../b", which would end up inside. The length 12
    // carries the NUL and the text behind it into the string.
    const std::vector<std::string> refused = {
        "",
        "/etc/passwd",
        "/",
        "..",
        "../x",
        "a/../../b",
        "a/..",
        "a/../b",
        "a/b/../../..",
        "a\\b",
        "..\\x",
        "\\\\server\\share",
        "C:\\x",
        "C:/x",
        "c:x",
        "http://x",
        "file:///etc/passwd",
        ".",
        "./",
        "a/./..",
        std::string("a\0/../../etc", 12),
    };
    for (const auto& relative : refused) {
        SCOPED_TRACE(relative);
        std::string error;
        EXPECT_FALSE(ConfinedPath::resolve("/srv/app/storage", relative, error));
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("path refused: ", 0), 0u) << error;
    }
}

TEST(ConfinedPathTest, SymbolicLinksMustStayInsideTheBase) {
    testsupport::TempHome home;
    const auto base = home.storage();
    const auto outside = home.home() / "outside";
    std::filesystem::create_directories(base / "real");
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, base / "escape");
    std::filesystem::create_directory_symlink(base / "real", base / "alias");
    std::filesystem::create_directory_symlink(base, base / "self");

    std::string error;
    EXPECT_FALSE(ConfinedPath::resolve(base, "escape/file", error));
    EXPECT_FALSE(ConfinedPath::resolve(base, "escape", error));
    EXPECT_FALSE(ConfinedPath::resolve(base, "self", error)) << "a link back to the base names the base itself";
    auto aliased = ConfinedPath::resolve(base, "alias/file", error);
    ASSERT_TRUE(aliased) << error;
    // The link is checked by where it leads, but the result keeps the name "alias".
    EXPECT_EQ(*aliased, base / "alias" / "file");
}

} // namespace
} // namespace platform::filesystem
