/*
 * Runs path functions over tables of inputs and expected results: taking paths apart, adding,
 * removing and converting slashes, and joining a path to a base. OneArgument and TwoArguments
 * carry the rows and know how to print themselves, and a fixture class per function gives its rows
 * a suite of their own. The last two suites belong together: where normalize cannot resolve a
 * path, it is expected to join the plain segments as concatRelativePath does.
 */
#include "quorvent/tools/file/PathTools.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvent::tools::file {
namespace {

struct OneArgument {
    const char* path;
    const char* result;
};

// GoogleTest prints a parameter with this operator when a test fails. It has to stay in the
// namespace of the type to be found.
std::ostream& operator<<(std::ostream& out, const OneArgument& c) {
    return out << '"' << c.path << '"';
}

struct TwoArguments {
    const char* base;
    const char* path;
    const char* result;
};

std::ostream& operator<<(std::ostream& out, const TwoArguments& c) {
    return out << '"' << c.base << "\" + \"" << c.path << '"';
}

class Extension : public testing::TestWithParam<OneArgument> {};

TEST_P(Extension, IsTheLowerCasedTextAfterTheLastDot) {
    EXPECT_EQ(PathTools::getExtension(GetParam().path), GetParam().result);
}

// The last dot is sought in the whole path, not just in the last segment: my.folder/file gives
// folder/file, and a folder's text is lower-cased with its separator kept. A path without a dot
// and one ending in a dot both give an empty text.
INSTANTIATE_TEST_SUITE_P(Paths, Extension,
                         testing::Values(OneArgument{"a.png", "png"}, OneArgument{"res/archive.TAR.GZ", "gz"},
                                         OneArgument{"name.", ""}, OneArgument{".htaccess", "htaccess"},
                                         OneArgument{"readme", ""}, OneArgument{"", ""},
                                         OneArgument{"my.folder/file", "folder/file"},
                                         OneArgument{"Dir.V2\\readme", "v2\\readme"}, OneArgument{"dir.v2/", "v2/"},
                                         OneArgument{"dir/a.Json", "json"}));

class FileName : public testing::TestWithParam<OneArgument> {};

TEST_P(FileName, IsTheLastSegment) {
    EXPECT_EQ(PathTools::getFileName(GetParam().path), GetParam().result);
}

// Both kinds of slash end a segment, and a path ending in a slash has an empty file name.
INSTANTIATE_TEST_SUITE_P(Paths, FileName,
                         testing::Values(OneArgument{"res/img/a.png", "a.png"}, OneArgument{"res\\img\\a.png", "a.png"},
                                         OneArgument{"a.png", "a.png"}, OneArgument{"res/img/", ""},
                                         OneArgument{"", ""}));

class FileNameWithoutExtension : public testing::TestWithParam<OneArgument> {};

TEST_P(FileNameWithoutExtension, DropsOnlyTheLastExtension) {
    EXPECT_EQ(PathTools::getFileName(GetParam().path, false), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileNameWithoutExtension,
                         testing::Values(OneArgument{"res/a.png", "a"}, OneArgument{"a.tar.gz", "a.tar"},
                                         OneArgument{".htaccess", ""}, OneArgument{"dir.v2/readme", "readme"},
                                         OneArgument{"res/", ""}));

class FolderPart : public testing::TestWithParam<OneArgument> {};

TEST_P(FolderPart, KeepsEverythingUpToTheLastSlash) {
    EXPECT_EQ(PathTools::getPath(GetParam().path), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderPart,
                         testing::Values(OneArgument{"res/img/a.png", "res/img/"},
                                         OneArgument{"res\\img\\a.png", "res/img/"}, OneArgument{"a.png", "/"},
                                         OneArgument{"res/img/", "res/img/"}, OneArgument{"abc/c", "abc/"},
                                         OneArgument{"a.png/a.png", "a.png/"}));

class FinalSlash : public testing::TestWithParam<OneArgument> {};

TEST_P(FinalSlash, IsAddedToFoldersOnly) {
    EXPECT_EQ(PathTools::addFinalSlash(GetParam().path), GetParam().result);
}

// A dot in an earlier folder also keeps the slash away: dir.v2/res stays as it is, although its
// last segment has no extension. An empty path becomes a single slash.
INSTANTIATE_TEST_SUITE_P(Paths, FinalSlash,
                         testing::Values(OneArgument{"res", "res/"}, OneArgument{"res/", "res/"}, OneArgument{"", "/"},
                                         OneArgument{"res/a.png", "res/a.png"}, OneArgument{"res/dir.v2", "res/dir.v2"},
                                         OneArgument{"dir.v2/res", "dir.v2/res"}));

TEST(PathTools, RemoveFinalSlashRemovesOneOnly) {
    EXPECT_EQ(PathTools::removeFinalSlash("res//"), "res/");
    EXPECT_EQ(PathTools::removeFinalSlash("res/"), "res");
    EXPECT_EQ(PathTools::removeFinalSlash("res"), "res");
    EXPECT_EQ(PathTools::removeFinalSlash(""), "");
}

TEST(PathTools, ConvertsSeparators) {
    // replaceSlash turns forward slashes into backslashes and replaceBackSlash does the reverse;
    // separators already of the wanted kind stay.
    EXPECT_EQ(PathTools::replaceSlash("a/b\\c/"), "a\\b\\c\\");
    EXPECT_EQ(PathTools::replaceBackSlash("a\\b/c\\"), "a/b/c/");
}

TEST(PathTools, AbsoluteMeansADriveLetter) {
    EXPECT_TRUE(PathTools::isAbsolute("C:\\res"));
    // A letter and a colon are enough, without a slash after them. A leading slash alone does not
    // count.
    EXPECT_TRUE(PathTools::isAbsolute("d:"));
    EXPECT_FALSE(PathTools::isAbsolute("/res"));
    EXPECT_FALSE(PathTools::isAbsolute("C"));
    EXPECT_FALSE(PathTools::isAbsolute(""));
}

class Normalize : public testing::TestWithParam<TwoArguments> {};

TEST_P(Normalize, ResolvesAgainstTheBase) {
    // Going up has to leave at least one segment of the base: a/b/c with ../../d keeps a and gives
    // a/d, while res with ../a.png would keep nothing and gives res/a.png.
    EXPECT_EQ(PathTools::normalize(GetParam().base, GetParam().path), GetParam().result);
}

// The base counts as a folder with or without a final slash, so ../img/a.png against res/models
// removes models. A doubled slash inside the path is kept. Results use forward slashes, except
// that a base with a drive letter gives backslashes throughout, even when it was written as
// C:/res.
INSTANTIATE_TEST_SUITE_P(
    Resolved, Normalize,
    testing::Values(TwoArguments{"res/models", "../img/a.png", "res/img/a.png"},
                    TwoArguments{"res/models/", "hero/descriptor.xml", "res/models/hero/descriptor.xml"},
                    TwoArguments{"a/b/", "./c", "a/b/c"}, TwoArguments{"a\\b", "c\\d.png", "a/b/c/d.png"},
                    TwoArguments{"a/b/c", "../../d", "a/d"}, TwoArguments{"a/b", "c/", "a/b/c/"},
                    TwoArguments{"a/b", "c//d", "a/b/c//d"}, TwoArguments{"/abs/dir", "../x.png", "/abs/x.png"},
                    TwoArguments{"C:\\res\\models", "../img/a.png", "C:\\res\\img\\a.png"},
                    TwoArguments{"C:/res", "a.png", "C:\\res\\a.png"}));

INSTANTIATE_TEST_SUITE_P(EmptyOrAbsolute, Normalize,
                         testing::Values(TwoArguments{"", "a/../b", "a/../b"}, TwoArguments{"res\\", "", "res\\"},
                                         TwoArguments{"res", "C:\\x.png", "res"}));

// ".." past the base falls back to the plain segments: a last segment without extension is a folder,
// and dotted folder names are still folders.
INSTANTIATE_TEST_SUITE_P(ClimbingOut, Normalize,
                         testing::Values(TwoArguments{"res", "../a.png", "res/a.png"},
                                         TwoArguments{"a", "../../b/c", "a/b/c/"},
                                         TwoArguments{"a", "../../b/c/", "a/b/c/"}, TwoArguments{"a", "..", "a/"},
                                         TwoArguments{"a/b", "c/../../../d/readme", "a/b/c/d/readme/"},
                                         TwoArguments{"models.v2", "../a.png", "models.v2/a.png"},
                                         TwoArguments{"a", "../x.v2/m.zip", "a/x.v2/m.zip"}));

class ConcatRelativePath : public testing::TestWithParam<TwoArguments> {};

TEST_P(ConcatRelativePath, AppendsThePlainSegments) {
    EXPECT_EQ(PathTools::concatRelativePath(GetParam().base, GetParam().path), GetParam().result);
}

// Segments of one or two dots are dropped without going up, so a/ with ../b\c.png gives a/b/c.png.
// A last segment without extension gets a final slash, as b/c shows, and an empty base returns the
// path unchanged, dots included.
INSTANTIATE_TEST_SUITE_P(
    Paths, ConcatRelativePath,
    testing::Values(TwoArguments{"a", "b/./c.png", "a/b/c.png"}, TwoArguments{"a/", "../b\\c.png", "a/b/c.png"},
                    TwoArguments{"a", "b/c", "a/b/c/"}, TwoArguments{"a", "b//c.png", "a/b//c.png"},
                    TwoArguments{"", "b/./c.png", "b/./c.png"}, TwoArguments{"dir.v2", "c.png", "dir.v2/c.png"}));

} // namespace
} // namespace quorvent::tools::file
