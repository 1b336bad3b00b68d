/*
 * Checks how a log record starts out, how it prints as one line and how its tags are joined. The
 * parameterised suites hand tables of cases to the TEST_P bodies, where each case carries the text
 * it expects. Tests of the whole line set the virtual clock first, because toString() takes its
 * date from the current time and not from the record.
 */
#include "quorvent/monitoring/LogData.h"

#include "platform/Date.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

namespace quorvent::monitoring {
namespace {

// Only the file name and the line number reach the formatted text; the folders and the method
// "init" do not, as the expected "[Monitoring.cpp][l.29]" shows.
PosInfos lineTwentyNine() {
    return PosInfos("/src/quorvent/monitoring/Monitoring.cpp", 29, "init");
}

TEST(LogData, StartsWithTheValuesOfANewRecord) {
    LogData data("prod", 7, "user");
    EXPECT_EQ(data.deploymentType, "prod");
    EXPECT_EQ(data.sessionId, 7);
    EXPECT_EQ(data.userId, "user");
    EXPECT_EQ(data.specificId, "unknown");
    EXPECT_FALSE(data.sendingTimestamp.has_value());
    EXPECT_EQ(data.elapsedTime, 0);
    // All three tags start present but empty, so both separators are still written: "" + " ," + ""
    // + " ," + "".
    EXPECT_EQ(data.flagsToString(), " , ,");
    EXPECT_EQ(data.version, "");
    EXPECT_EQ(data.gameName, "");
    EXPECT_EQ(data.message, "");
    EXPECT_EQ(data.criticality, "");
}

struct LineCase {
    int year, month, day, hours, minutes, seconds;
    const char* prefix;
};

// GoogleTest prints a failing case through this operator, which shows readable text in place of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const LineCase& test) {
    return out << test.prefix;
}

class LogLine : public ::testing::TestWithParam<LineCase> {};

// The clock is set from local time and the line prints local time, so the expected text does not
// depend on the machine's time zone.
TEST_P(LogLine, IsDatedWhenFormattedWithTwoDigitFields) {
    const auto& moment = GetParam();
    testsupport::ScopedVirtualClock clock(
        platform::Date::local(moment.year, moment.month, moment.day, moment.hours, moment.minutes, moment.seconds)
            .getTime());
    LogData data("prod", 1, "u");
    data.criticality = "info";
    data.message = "initialize log connection.";
    data.posInfos = lineTwentyNine();
    data.sendingTimestamp = platform::Date(0); // not what the line shows

    EXPECT_EQ(data.toString(),
              std::string(moment.prefix) + "[info] at [Monitoring.cpp][l.29] : initialize log connection.");
}

INSTANTIATE_TEST_SUITE_P(Moments, LogLine,
                         ::testing::Values(LineCase{2024, 3, 3, 9, 5, 7, "[2024-03-03 09:05:07]"},
                                           LineCase{2023, 12, 31, 23, 59, 59, "[2023-12-31 23:59:59]"},
                                           LineCase{2025, 1, 1, 0, 0, 0, "[2025-01-01 00:00:00]"}));

TEST(LogData, LineLeavesOutTagsIdsAndVersion) {
    testsupport::ScopedVirtualClock clock(platform::Date::local(2024, 3, 3, 9, 5, 7).getTime());
    LogData data("prod", 123, "user-id");
    data.criticality = "warning";
    data.message = "m";
    data.flag1 = "engine";
    data.version = "1.11.0";
    data.gameName = "skerrowin";
    data.posInfos = PosInfos("/src/game/Application.cpp", 1004, "new");
    EXPECT_EQ(data.toString(), "[2024-03-03 09:05:07][warning] at [Application.cpp][l.1004] : m");
}

struct FlagsCase {
    LogData::Tag flag1, flag2, flag3;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const FlagsCase& test) {
    return out << test.text;
}

class FlagsText : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(FlagsText, JoinsThePresentTags) {
    LogData data("prod", 1, "u");
    data.flag1 = GetParam().flag1;
    data.flag2 = GetParam().flag2;
    data.flag3 = GetParam().flag3;
    EXPECT_EQ(data.flagsToString(), GetParam().text);
}

// A present second or third tag brings " ," before it even when empty, an absent one brings
// nothing: "a", none, "c" gives "a ,c", so the text alone does not tell which tag was missing.
INSTANTIATE_TEST_SUITE_P(Tags, FlagsText,
                         ::testing::Values(FlagsCase{"engine", "", "", "engine , ,"},
                                           FlagsCase{"log", "boot", std::nullopt, "log ,boot"},
                                           FlagsCase{"a", std::nullopt, "c", "a ,c"},
                                           FlagsCase{"a", std::nullopt, std::nullopt, "a"},
                                           FlagsCase{"assets", "file", "load", "assets ,file ,load"}));

} // namespace
} // namespace quorvent::monitoring
