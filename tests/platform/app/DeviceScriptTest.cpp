/*
 * Checks a text script that plays the part of a device's location source and permission prompts.
 * Text is parsed into timed positions and timed answers, with problems collected as messages in a
 * vector instead of stopping the read. Playing the script on a main loop then changes the static
 * state of Geolocation and StoragePermission as the program clock reaches each time. Because that
 * state outlives a test, the tests that play a script put back what later ones could trip over.
 */
#include "platform/app/DeviceScript.h"

#include "platform/MainLoop.h"
#include "platform/StoragePermission.h"
#include "platform/sensors/Geolocation.h"
#include "platform/sensors/LocationSource.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using platform::PermissionStatus;
using platform::StoragePermission;
using platform::app::DeviceScript;
using platform::sensors::Geolocation;

namespace {

// Fixes the source name to "device.txt", which is the prefix the expected messages carry.
DeviceScript parse(std::string_view text, std::vector<std::string>& errors) {
    return DeviceScript::parse(text, "device.txt", errors);
}

// One text mixes the accepted layouts: a byte order mark, a comment, an empty line, leading
// blanks, a tab between fields and a CRLF ending. The positions at -90 180 0 and 90 -180 20000000
// sit exactly on the limits, which are therefore inclusive. The 250ms line comes after the 4000ms
// one, so times need not ascend.
TEST(DeviceScriptTest, GoodLinesAreRead) {
    std::vector<std::string> errors;
    const auto script = parse(
        "\xEF\xBB\xBF# a walk\n"
        "0ms location granted\n"
        "\n"
        "  1500ms\t48.5 -1.25 12\r\n"
        "4000ms -90 180 0\n"
        "250ms files denied\n"
        "9000ms 90 -180 20000000\n",
        errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    ASSERT_EQ(script.fixes().size(), 3u);
    EXPECT_EQ(script.fixes()[0].at, 1500);
    EXPECT_EQ(script.fixes()[0].fix.latitude, 48.5);
    EXPECT_EQ(script.fixes()[0].fix.longitude, -1.25);
    EXPECT_EQ(script.fixes()[0].fix.horizontalAccuracy, 12);
    EXPECT_EQ(script.fixes()[2].fix.horizontalAccuracy, 20000000);
    // Answers are kept apart from positions, in one list per permission, so they don't count among
    // the three fixes above.
    ASSERT_EQ(script.locationAnswers().size(), 1u);
    EXPECT_EQ(script.locationAnswers()[0].status, PermissionStatus::granted);
    ASSERT_EQ(script.fileAnswers().size(), 1u);
    EXPECT_EQ(script.fileAnswers()[0].at, 250);
    EXPECT_EQ(script.fileAnswers()[0].status, PermissionStatus::denied);
}

TEST(DeviceScriptTest, ABadLineIsReportedWithItsNumberAndSkipped) {
    // Words that parse as a number but fall outside the range, including nan, inf and 1e300, get
    // the range message with the value printed back. 1e999 does not fit a double and is refused as
    // no number at all. A lone "files" without an answer is treated as a position with too few
    // fields. An overlong word is quoted up to its first 40 characters, followed by dots.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"10ms 91 0 5", "device.txt:2: the latitude 91 is not a number from -90 to 90"},
        {"10ms -90.5 0 5", "device.txt:2: the latitude -90.5 is not a number from -90 to 90"},
        {"10ms nan 0 5", "device.txt:2: the latitude NaN is not a number from -90 to 90"},
        {"10ms 0 180.001 5", "device.txt:2: the longitude 180.001 is not a number from -180 to 180"},
        {"10ms 0 -inf 5", "device.txt:2: the longitude -Infinity is not a number from -180 to 180"},
        {"10ms 0 0 -1", "device.txt:2: the accuracy -1 is not a number from 0 to 20000000"},
        {"10ms 0 0 inf", "device.txt:2: the accuracy Infinity is not a number from 0 to 20000000"},
        {"10ms 0 0 1e300", "device.txt:2: the accuracy 1e+300 is not a number from 0 to 20000000"},
        {"10ms 48,5 0 5", "device.txt:2: a position takes three numbers, not \"48,5\" \"0\" \"5\""},
        {"10ms 48.5 0", "device.txt:2: a position takes a latitude, a longitude and an accuracy"},
        {"10ms 48.5 0 5 7", "device.txt:2: a position takes a latitude, a longitude and an accuracy"},
        {"10 48.5 0 5", "device.txt:2: the time \"10\" is not <n>ms"},
        {"-5ms 48.5 0 5", "device.txt:2: the time \"-5ms\" is not <n>ms"},
        {"1.5ms 48.5 0 5", "device.txt:2: the time \"1.5ms\" is not <n>ms"},
        {"10ms location maybe", "device.txt:2: \"location\" takes granted or denied, not \"maybe\""},
        {"10ms files", "device.txt:2: a position takes a latitude, a longitude and an accuracy"},
        {"10ms 1e999 0 5", "device.txt:2: a position takes three numbers, not \"1e999\" \"0\" \"5\""},
        {"10ms 0 0 5m-abcdefghijklmnopqrstuvwxyz-abcdefghijklmnopqrstuvwxyz",
         "device.txt:2: a position takes three numbers, not \"0\" \"0\" "
         "\"5m-abcdefghijklmnopqrstuvwxyz-abcdefghij...\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        // The bad line is placed second, between two good ones, so its message must say 2, and the
        // last position proves that reading went on after it.
        const auto script = parse(std::string("0ms 1 2 3\n") + c.line + "\n5ms 4 5 6\n", errors);
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.line;
        ASSERT_EQ(script.fixes().size(), 2u) << c.line;
        EXPECT_EQ(script.fixes()[1].fix.latitude, 4) << c.line;
    }
}

TEST(DeviceScriptTest, ReadingIsBounded) {
    std::vector<std::string> errors;
    std::string manyBad;
    for (int line = 0; line < 60; ++line) {
        manyBad += "x\n";
    }
    parse(manyBad, errors);
    // 60 bad lines give 50 messages of their own and a final one for the 10 left out, which makes
    // 51.
    ASSERT_EQ(errors.size(), DeviceScript::maxReportedLines + 1);
    EXPECT_EQ(errors.back(), "device.txt: 10 more bad lines not shown (60 in all)");

    errors.clear();
    std::string tooLong;
    // The <= writes one line more than the cap. At 10 bytes a line the text is 1000010 bytes,
    // still under the file size cap, so the line count alone is what ends the reading.
    for (std::size_t line = 0; line <= DeviceScript::maxLines; ++line) {
        tooLong += "1ms 1 1 1\n";
    }
    const auto script = parse(tooLong, errors);
    EXPECT_EQ(script.fixes().size(), DeviceScript::maxLines);
    EXPECT_EQ(errors, std::vector<std::string>{"device.txt: more than 100000 lines: the rest is not read"});

    testsupport::TempHome home;
    const auto big = home.home() / "big.txt";
    // The content would be a single harmless comment line, so only its size, one byte over the
    // cap, can cause the refusal. The temporary stream closes at the end of this statement, which
    // puts the bytes on disk before load looks at them.
    std::ofstream(big) << std::string(DeviceScript::maxFileBytes + 1, '#');
    errors.clear();
    EXPECT_FALSE(DeviceScript::load(big.string(), errors).has_value());
    EXPECT_EQ(errors, std::vector<std::string>{big.string() + ": larger than the cap of 1048576 bytes"});
    errors.clear();
    EXPECT_FALSE(DeviceScript::load((home.home() / "missing.txt").string(), errors).has_value());
    EXPECT_EQ(errors, std::vector<std::string>{(home.home() / "missing.txt").string() + ": cannot be read"});
}

// The device answers as the script says, when the program clock says so: open questions until then.
TEST(DeviceScriptTest, PlayingFollowsTheProgramClock) {
    // Time moves only through advance, so the test needs no waiting. The clock is declared before
    // the loop and so outlives it.
    testsupport::ScopedVirtualClock clock;
    platform::MainLoop loop;
    std::vector<std::string> errors;
    // The parsed script is a temporary that dies with this statement, so whatever play schedules
    // must not depend on it. The 2500ms position stands after the 3000ms answer to show that
    // times, not line order, decide.
    parse("0ms 10 20 30\n2000ms location denied\n3000ms files granted\n2500ms 11 21 31\n", errors).play(loop);

    EXPECT_EQ(Geolocation::permissionStatus(), PermissionStatus::unknown);
    EXPECT_EQ(StoragePermission::status(), PermissionStatus::unknown);
    // The position at 0ms is there as soon as play returns, before any frame has run.
    ASSERT_TRUE(Geolocation::source().lastFix().has_value());
    EXPECT_EQ(Geolocation::source().lastFix()->latitude, 10);

    clock->advance(2000);
    loop.runFrame();
    EXPECT_EQ(Geolocation::permissionStatus(), PermissionStatus::denied);
    EXPECT_EQ(StoragePermission::status(), PermissionStatus::unknown);
    EXPECT_EQ(Geolocation::source().lastFix()->latitude, 10);

    clock->advance(1000);
    // The clock now stands at 3000, so this one frame delivers both the position due at 2500 and
    // the answer due at 3000. The new position arrives although location was denied at 2000.
    loop.runFrame();
    EXPECT_EQ(StoragePermission::status(), PermissionStatus::granted);
    EXPECT_EQ(Geolocation::source().lastFix()->latitude, 11);
    EXPECT_EQ(Geolocation::source().lastFix()->horizontalAccuracy, 31);
    // The source is static and would otherwise carry this script's last position into later tests.
    Geolocation::setSource(nullptr);
}

TEST(DeviceScriptTest, WithoutAnswersLocationIsGrantedAndFilesAreLeftAlone) {
    platform::MainLoop loop;
    std::vector<std::string> errors;
    // Starting from denied makes a change visible: had play reset or granted file access, the
    // check below would fail.
    StoragePermission::setStatus(PermissionStatus::denied);
    parse("0ms 1 2 3\n", errors).play(loop);
    // No frame has run yet, so the default grant is given by play itself.
    EXPECT_EQ(Geolocation::permissionStatus(), PermissionStatus::granted);
    EXPECT_EQ(StoragePermission::status(), PermissionStatus::denied);
    // The status is shared by the whole process, so the denial set above must not be left for
    // other tests.
    StoragePermission::setStatus(PermissionStatus::granted);
    Geolocation::setSource(nullptr);
}

} // namespace
