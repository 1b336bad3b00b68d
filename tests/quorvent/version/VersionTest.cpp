/*
 * Checks how version data is read from three texts, a project description, a revision log and a
 * build date, and how it is written out. The parsers are first tested alone on small tables, then
 * together through fromTexts, and finally on the texts embedded in the build. Throughout, -1
 * stands for a number that was not found, while 0 is a found value or a part without digits.
 */
#include "quorvent/version/Version.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace quorvent::version {
namespace {

std::string description(const std::string& properties) {
    return "<?xml version=\"1.0\"?>\n<project name=\"game\">\n" + properties + "</project>\n";
}

std::string versionProperty(const std::string& value) {
    return "  <property name=\"project.version\" value=\"" + value + "\"/>\n";
}

// A Subversion entry is recognized by its dashed line followed by the revision before the first
// bar.
const std::string svnEntry =
    "------------------------------------------------------------------------\n"
    "r1234 | dev | 2018-12-05 16:40:00 +0100 (Wed, 05 Dec 2018) | 1 line\n\nFix\n";
// A Mercurial entry is recognized by a changeset line with a tag line after it; the number before
// the colon is the revision.
const std::string hgEntry =
    "changeset:   56:0a1b2c3d4e5f\ntag:         tip\nuser:        dev\ndate:        Wed Dec 05 2018\n";

// The name also becomes part of the test's name, so it must be unique in its table and use only
// letters, digits or underscores.
struct NumbersCase {
    const char* name;
    std::string description;
    std::vector<int32_t> numbers;
};

std::ostream& operator<<(std::ostream& out, const NumbersCase& test) {
    return out << test.name;
}

class ParseVersion : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(ParseVersion, ReadsTheDottedNumbers) {
    EXPECT_EQ(Version::parseVersion(GetParam().description), GetParam().numbers);
}

// Missing parts are filled with -1 up to three numbers, and a fourth is kept. Each part reads like
// a leading integer: " 3. -2.5rc" gives 3, -2 and 5, skipping spaces and dropping the trailing
// text, and "b" gives 0. An empty value is one part without digits, hence 0, -1, -1, whereas an
// absent or unclosed property gives no part at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseVersion,
    ::testing::Values(
        NumbersCase{"ThreeNumbers", description(versionProperty("1.11.0")), {1, 11, 0}},
        NumbersCase{"TwoNumbers", description(versionProperty("2.0")), {2, 0, -1}},
        NumbersCase{"FourNumbers", description(versionProperty("1.11.0.7")), {1, 11, 0, 7}},
        NumbersCase{"ALetterGivesZero", description(versionProperty("1.b.3")), {1, 0, 3}},
        NumbersCase{"SpacesSignAndTrailingText", description(versionProperty(" 3. -2.5rc")), {3, -2, 5}},
        NumbersCase{"EmptyValue", description(versionProperty("")), {0, -1, -1}},
        NumbersCase{"NoVersionProperty", description("  <property name=\"other\" value=\"9.9.9\"/>\n"), {-1, -1, -1}},
        NumbersCase{"UnclosedValue", "<property name=\"project.version\" value=\"1.2.3", {-1, -1, -1}},
        NumbersCase{
            "FirstPropertyCounts", description(versionProperty("1.0.0") + versionProperty("2.0.0")), {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// No milestone is the empty string, whether the property is absent or its closing quote is.
TEST(Version, MilestoneIsTheValueOfItsProperty) {
    EXPECT_EQ(Version::parseMilestone(
                  description(versionProperty("1.11.0") + "  <property name=\"project.milestone\" value=\"beta\"/>\n")),
              "beta");
    EXPECT_EQ(Version::parseMilestone(description(versionProperty("1.11.0"))), "");
    EXPECT_EQ(Version::parseMilestone("<property name=\"project.milestone\" value=\"unclosed"), "");
}

struct RevisionCase {
    const char* name;
    std::string log;
    int32_t svn;
    int32_t hg;
};

std::ostream& operator<<(std::ostream& out, const RevisionCase& test) {
    return out << test.name;
}

class ParseRevision : public ::testing::TestWithParam<RevisionCase> {};

// The result holds the Subversion number first and the Mercurial one second; each is searched for
// independently, so an error message in place of one log does not disturb the other.
TEST_P(ParseRevision, ReadsTheNewestEntries) {
    auto revisions = Version::parseRevision(GetParam().log);
    EXPECT_EQ(revisions[0], GetParam().svn);
    EXPECT_EQ(revisions[1], GetParam().hg);
}

// The marks must come in order: a bar without a dashed line before it, or a tag ahead of the
// changeset, finds nothing. In the last row the marks are right but "xy" has no digits, so the
// result is 0 and not -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRevision,
    ::testing::Values(RevisionCase{"Empty", "", -1, -1}, RevisionCase{"Both", svnEntry + hgEntry, 1234, 56},
                      RevisionCase{"MercurialOnly", "svn: E155007: not a working copy\n" + hgEntry, -1, 56},
                      RevisionCase{"SubversionOnly", svnEntry + "abort: no repository found!\n", 1234, -1},
                      RevisionCase{"NoLeadingR",
                                   "------------------------------------------------------------------------\n"
                                   "987 | dev | date\n",
                                   987, -1},
                      RevisionCase{"SeparatorWithoutBar",
                                   "------------------------------------------------------------------------\nr5\n", -1,
                                   -1},
                      RevisionCase{"BarWithoutSeparator", "a | b\nr77 | c\n", -1, -1},
                      RevisionCase{"ChangesetWithoutTag", "changeset:   12:abcdef\nuser: dev\n", -1, -1},
                      RevisionCase{"TagBeforeChangesetOnly", "tag: x\nchangeset:   12:abcdef\n", -1, -1},
                      RevisionCase{"NoDigits", "changeset:   xy:abc\ntag: tip\n", -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Only -1 hides a revision; 0 is shown as svn:0. The version numbers have no such rule, so a
// missing third part is written out as -1.
TEST(Version, TextNamesOnlyTheKnownRevisions) {
    struct Case {
        VersionData data;
        const char* text;
    };
    for (const auto& test : {
             Case{VersionData("2018-12-05 16:47:19", "", 1, 11, 0, -1, 56), "1.11.0 - hg:56 - 2018-12-05 16:47:19"},
             Case{VersionData("d", "", 1, 11, 0, 1234, 56), "1.11.0 - svn:1234 - hg:56 - d"},
             Case{VersionData("d", "", 1, 11, 0, -1, -1), "1.11.0 - d"},
             Case{VersionData("d", "", 2, 0, -1, 0, -1), "2.0.-1 - svn:0 - d"},
             Case{VersionData("d", "beta", 1, 11, 0, -1, 56), "Version beta (1.11.0 - hg:56 - d)"},
         }) {
        EXPECT_EQ(test.data.toString(), test.text);
    }
}

// toString picks the form with the milestone only when there is one. The two explicit forms differ
// just in the wrapping text, and the bare version never contains the milestone.
TEST(Version, MilestoneFormsOfTheText) {
    VersionData plain("d", "", 1, 11, 0, -1, -1);
    EXPECT_EQ(plain.toString(), plain.toStringNoMilestone());
    VersionData beta("d", "beta", 1, 11, 0, -1, -1);
    EXPECT_EQ(beta.toStringNoMilestone(), "1.11.0 - d");
    EXPECT_EQ(beta.toStringWithMilestone(), "Version beta (1.11.0 - d)");
    EXPECT_EQ(beta.getVersion(), "1.11.0");
    EXPECT_EQ(beta.getOnlyVersion(), "1.11.0");
}

TEST(Version, BuiltFromTheThreeTexts) {
    auto data = Version::fromTexts(
        description(versionProperty("1.11.0") + "  <property name=\"project.milestone\" value=\"beta\"/>\n"), hgEntry,
        "2018-12-05 16:47:19");
    EXPECT_EQ(data.phase, 1);
    EXPECT_EQ(data.major, 11);
    EXPECT_EQ(data.minor, 0);
    EXPECT_EQ(data.milestone, "beta");
    EXPECT_EQ(data.svnRev, -1);
    EXPECT_EQ(data.hgRev, 56);
    EXPECT_EQ(data.buildDate, "2018-12-05 16:47:19");

    // Empty texts are accepted and leave everything unknown; the separator before the empty date
    // remains.
    auto empty = Version::fromTexts("", "", "");
    EXPECT_EQ(empty.toString(), "-1.-1.-1 - ");
}

// These expectations follow the embedded texts, so a new version number, a milestone or a found
// revision means changing them here too. The build date varies, so only its shape is checked.
TEST(Version, TheEmbeddedTextsGiveThisBuild) {
    const auto& current = Version::getVersion();
    EXPECT_EQ(&current, &Version::getVersion()); // built once
    EXPECT_EQ(current.getVersion(), "1.11.0");
    EXPECT_EQ(current.milestone, "");
    EXPECT_EQ(current.svnRev, -1);
    EXPECT_EQ(current.hgRev, -1);
    EXPECT_TRUE(std::regex_match(current.buildDate, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << current.buildDate;
    EXPECT_EQ(current.toString(), "1.11.0 - " + current.buildDate);
}

} // namespace
} // namespace quorvent::version
