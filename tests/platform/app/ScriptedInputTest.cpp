/*
 * Feeds short scripts to ScriptedInput::parse, takes events at made-up frames and times, and
 * compares them with what the scripts say. Every take goes by two clocks, a frame number and
 * milliseconds, and a line is due by the one its time is written in. Due lines come out in the
 * order of the file, and a waiting event ends the take, so the lines behind it stay until the next
 * call. Between takes the tests call delay as a runner would, which moves the remaining lines on.
 * Bad lines, oversized scripts and unreadable files are checked by the text of their errors and by
 * how many events stay pending.
 */
#include "platform/app/ScriptedInput.h"

#include "platform/ui/Keyboard.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using platform::app::InputEvent;
using platform::app::ScriptedInput;
using Kind = platform::app::InputEvent::Kind;

namespace {

// Puts an event into words with only the fields its kind uses, so that a failed comparison shows
// readable lists. Positions are doubles and std::to_string gives them six decimals: 20.5 becomes
// "20.500000", which the expected texts have to match.
std::string describe(const InputEvent& event) {
    // The switch has no default, so a compiler that warns of unhandled enumerators can name a kind
    // added later; until then such a kind reads "?".
    switch (event.kind) {
        case Kind::keyDown:
            return "down " + std::to_string(event.keyCode);
        case Kind::keyUp:
            return "up " + std::to_string(event.keyCode);
        case Kind::activate:
            return "activate";
        case Kind::deactivate:
            return "deactivate";
        case Kind::resize:
            return "resize " + std::to_string(event.width) + "x" + std::to_string(event.height);
        case Kind::close:
            return "close";
        case Kind::pointerDown:
            return "press " + std::to_string(event.x) + "," + std::to_string(event.y);
        case Kind::pointerMove:
            return "move " + std::to_string(event.x) + "," + std::to_string(event.y);
        case Kind::pointerUp:
            return "release " + std::to_string(event.x) + "," + std::to_string(event.y);
        case Kind::wheel:
            return "wheel " + std::to_string(event.delta);
        case Kind::pointerLeave:
            return "leave";
        case Kind::pointerMenu:
            return "menu " + std::to_string(event.x) + "," + std::to_string(event.y);
        case Kind::screenshot:
            return "screenshot " + event.file;
        case Kind::pageWait:
            return "page wait";
        case Kind::pagePress:
            return "page press " + event.element;
        case Kind::markWait:
            return "mark wait " + event.element;
        case Kind::pageClosed:
            return "page closed";
        case Kind::dialogWait:
            return "dialog wait";
        // The seed travels in keyCode, the field the key events use for their codes.
        case Kind::randomSeed:
            return "seed " + std::to_string(event.keyCode);
        case Kind::text: // a window's only
            return "text " + event.text;
    }
    return "?";
}

// Takes the due events out of the input and describes them. What is taken is gone, so the calls of
// a test build on each other and their order matters.
std::vector<std::string> take(ScriptedInput& input, std::int64_t frame, double ms) {
    std::vector<std::string> taken;
    for (const InputEvent& event : input.takeDue(frame, ms)) {
        taken.push_back(describe(event));
    }
    return taken;
}

using Names = std::vector<std::string>;

} // namespace

TEST(ScriptedInputTest, GoodLinesBecomeEventsTakenWhenTheirFrameOrTimeComes) {
    // The lines mix both units, a carriage return before a line's end, spaces around and between
    // the words, and keys given by name and by number. Their times are out of order on purpose.
    const std::string text =
        "# a comment\n"
        "\n"
        "2f key_down D\r\n"
        "  100ms   key_up 68  \n"
        "0f activate\n"
        "2f key_down SHIFT\n"
        "5f resize 1067 600\n"
        "40ms deactivate\n"
        "3f key_down 300\n";
    std::vector<std::string> errors;
    ScriptedInput input = ScriptedInput::parse(text, "play.txt", errors);
    EXPECT_TRUE(errors.empty());
    // Nine lines less the comment and the empty one.
    EXPECT_EQ(input.pending(), 7u);

    EXPECT_EQ(take(input, 0, 0), (Names{"activate"}));
    EXPECT_EQ(take(input, 1, 16), Names{});
    // D is 68 and SHIFT is 16. The first of these lines ends in a carriage return, which must not
    // become part of the key's name.
    EXPECT_EQ(take(input, 2, 33), (Names{"down 68", "down 16"}));
    // Two units meet in one take: 40 ms has passed at 50 ms, and frame 3 has come. Frame 5 and 100
    // ms are still ahead, so their lines stay.
    EXPECT_EQ(take(input, 3, 50), (Names{"deactivate", "down 300"}));
    // A late gap takes everything due by then, in the order of the file.
    EXPECT_EQ(take(input, 9, 150), (Names{"up 68", "resize 1067x600"}));
    EXPECT_EQ(input.pending(), 0u);
    // An emptied script may still be asked and gives nothing.
    EXPECT_EQ(take(input, 10, 166), Names{});
}

TEST(ScriptedInputTest, PointerLinesClickMoveAndTurnTheWheel) {
    // The numbers cover a fraction, a negative position, an exponent (1e2 is 100) and a wheel
    // turned backwards. The seed is the largest that fits 32 bits; one more is refused among the
    // bad lines below.
    const std::string text =
        "0f pointer_move 10 20.5\n"
        "1f pointer_down 10 20.5\n"
        "1f pointer_up -4 1e2\n"
        "2f wheel -3\n"
        "2f pointer_leave\n"
        "3f pointer_menu 7 8\n"
        "3f screenshot shots/after.png\n"
        "3f random_seed 4294967295\n";
    std::vector<std::string> errors;
    ScriptedInput input = ScriptedInput::parse(text, "play.txt", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(take(input, 0, 0), (Names{"move 10.000000,20.500000"}));
    EXPECT_EQ(take(input, 1, 0), (Names{"press 10.000000,20.500000", "release -4.000000,100.000000"}));
    EXPECT_EQ(take(input, 2, 0), (Names{"wheel -3", "leave"}));
    EXPECT_EQ(take(input, 3, 0), (Names{"menu 7.000000,8.000000", "screenshot shots/after.png", "seed 4294967295"}));
}

// A page event ends what is taken at once; what comes after it waits for the runner, which moves it on by as
// long as the page kept it waiting.
TEST(ScriptedInputTest, PageEventsHoldTheRestUntilTheRunnerDelaysIt) {
    // With the two delays below, deactivate falls due at frame 1 + 5 = 6, the page press at 40 +
    // 84 = 124 ms, key_down at frame 3 + 5 = 8 and key_up at 60 + 84 + 10 = 154 ms. The frames 8
    // and 9 at the end become 13 and 14.
    const std::string text =
        "1f activate\n"
        "1f page_wait\n"
        "1f deactivate\n"
        "40ms page_press continue\n"
        "3f key_down D\n"
        "60ms key_up D\n"
        "8f page_closed\n"
        "8f activate\n"
        "9f dialog_wait\n"
        "9f key_down ENTER\n";
    std::vector<std::string> errors;
    ScriptedInput input = ScriptedInput::parse(text, "play.txt", errors);
    EXPECT_TRUE(errors.empty());
    // The deactivate line is due at frame 1 too, but page_wait comes before it and ends the take.
    EXPECT_EQ(take(input, 1, 16), (Names{"activate", "page wait"}));
    // The page came at frame 6, 100 ms: what was due by then is due 5 frames and 84 ms later.
    input.delay(5, 84);
    EXPECT_EQ(take(input, 6, 100), (Names{"deactivate"}));
    // One millisecond short of the press's moved time, so a delay that lost or rounded a
    // millisecond would show here.
    EXPECT_EQ(take(input, 7, 123), Names{});
    EXPECT_EQ(take(input, 7, 124), (Names{"page press continue"}));
    // Delays add up: these 10 ms come on top of the 84, and only for what is still pending. No
    // frames are added, so the frame lines keep their places.
    input.delay(0, 10);
    EXPECT_EQ(take(input, 7, 143), Names{});
    EXPECT_EQ(take(input, 8, 154), (Names{"down 68", "up 68"}));
    // The same frame and time are asked for twice. The page event ends the first take, and without
    // a delay in between the second take goes on with the line after it.
    EXPECT_EQ(take(input, 13, 160), (Names{"page closed"}));
    EXPECT_EQ(take(input, 13, 160), (Names{"activate"}));
    EXPECT_EQ(take(input, 14, 170), (Names{"dialog wait"}));
    EXPECT_EQ(take(input, 14, 170), (Names{"down 13"}));
}

// A mark's wait holds the rest as a page event does; lines out of the file's order of time still come in it.
TEST(ScriptedInputTest, AMarksWaitHoldsTheRestLikeAPageEvent) {
    std::vector<std::string> errors;
    ScriptedInput input = ScriptedInput::parse(
        "50ms mark_wait line:guard\n30ms deactivate\n20ms activate\n60ms pointer_down 1 2\n2f mark_wait answers\n",
        "play.txt", errors);
    EXPECT_TRUE(errors.empty());
    // Nothing is due at 10 ms, as the earliest line names 20 ms.
    EXPECT_EQ(take(input, 0, 10), Names{});
    // At 50 ms the lines for 30 ms and 20 ms are due as well, but they stand below the mark's wait
    // in the file and so are held by it.
    EXPECT_EQ(take(input, 0, 50), (Names{"mark wait line:guard"}));
    // The held lines move to 60 ms and 50 ms and the press to 90 ms. At 80 ms the first two come,
    // deactivate before activate although its time is the later one, because the file's order
    // decides.
    input.delay(0, 30);
    EXPECT_EQ(take(input, 1, 80), (Names{"deactivate", "activate"}));
    // The press is due by its milliseconds and the second wait by its frame, which the delay of no
    // frames left at 2.
    EXPECT_EQ(take(input, 2, 90), (Names{"press 1.000000,2.000000", "mark wait answers"}));
    EXPECT_EQ(input.pending(), 0u);
}

// A script of the shortest lines, as large as may be read, costs a few times its text, and a frame that takes
// nothing reads none of its lines.
TEST(ScriptedInputTest, AScriptAtItsCapCostsAFewTimesItsText) {
    // Filled with lines of 11 bytes until one more would pass the cap. At 16777216 bytes that
    // makes 1525201 lines, or 16777211 bytes.
    std::string text;
    const std::string line = "0f wheel 1\n";
    while (text.size() + line.size() <= ScriptedInput::maxFileBytes) {
        text += line;
    }
    // The last line is swapped for one of the same length, so the size stays as it was and just
    // one event is left for frame 9.
    text.replace(text.size() - line.size(), line.size(), "9f wheel 2\n");
    std::vector<std::string> errors;
    ScriptedInput input = ScriptedInput::parse(text, "play.txt", errors);
    EXPECT_TRUE(errors.empty());
    // The division leaves no remainder, because every line has the same length.
    const std::size_t lines = text.size() / line.size();
    EXPECT_EQ(input.pending(), lines);
    // Three times the text is 33 bytes for a line of 11, too little to keep a whole InputEvent
    // with its strings for each line.
    EXPECT_LE(input.footprint(), 3 * text.size());
    EXPECT_EQ(input.takeDue(0, 0).size(), lines - 1);
    // Frame 8 is one short of the last line's, so that line must still be pending afterwards.
    EXPECT_EQ(input.takeDue(8, 0).size(), 0u);
    EXPECT_EQ(input.pending(), 1u);
}

// However long the pages kept the script waiting, an event waits for its own time: the latest a line may name
// and the longest delays neither wrap round nor pass each other.
TEST(ScriptedInputTest, TheLatestTimesWaitForThemHoweverLongTheDelays) {
    std::vector<std::string> errors;
    // Both times are the latest the parser accepts; one more of either is an error in the table of
    // bad lines.
    ScriptedInput input =
        ScriptedInput::parse("0f page_wait\n100000000f activate\n1000000000ms deactivate\n", "play.txt", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(take(input, 0, 0), (Names{"page wait"}));
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    // Added plainly, 100000000 and this delay would pass the largest 64-bit number and wrap to a
    // negative frame, which would be due at once. The second delay pushes further still.
    input.delay(largest - 1, 0);
    input.delay(5, 0);
    // Even the largest frame there is must not release the activate line, so holding its due frame
    // at that largest number would not be enough. The deactivate line waits for its last
    // millisecond.
    EXPECT_EQ(take(input, largest, 1e9 - 1), Names{});
    EXPECT_EQ(take(input, largest, 1e9), (Names{"deactivate"}));
    // What is left is the activate line.
    EXPECT_EQ(input.pending(), 1u);
}

TEST(ScriptedInputTest, BadLinesAreNamedWithTheirPlaceAndTheOthersKept) {
    // Several entries sit just past a limit: 100000001f, 1000000001ms and the seed 4294967296. A
    // size of 8192 by 8192 passes the limit for each side but has 67108864 pixels, over the
    // 16777216 allowed. 1e999 is too large for a double, so it counts as not finite, and key names
    // are matched with their case, so "d" is unknown.
    const struct {
        const char* line;
        // The text after the place; the loop puts "play.txt:2: " in front.
        const char* error;
    } cases[] = {
        {"2 key_down D", "the time \"2\" is neither <n>f (a frame) nor <n>ms"},
        {"-3f key_down D", "the time \"-3f\" is neither <n>f (a frame) nor <n>ms"},
        {"f key_down D", "the time \"f\" is neither <n>f (a frame) nor <n>ms"},
        {"10s key_down D", "the time \"10s\" is neither <n>f (a frame) nor <n>ms"},
        {"9223372036854775807f activate",
         "the time \"9223372036854775807f\" lies beyond any run (at most 100000000f or 1000000000ms)"},
        {"100000001f activate", "the time \"100000001f\" lies beyond any run (at most 100000000f or 1000000000ms)"},
        {"1000000001ms activate", "the time \"1000000001ms\" lies beyond any run (at most 100000000f or 1000000000ms)"},
        {"2f", "no event after the time"},
        {"2f kee_down D", "unknown event \"kee_down\""},
        {"2f key_down d", "unknown key \"d\""},
        {"2f key_down", "\"key_down\" takes one key (a Keyboard name or a code)"},
        {"2f key_up D E", "\"key_up\" takes one key (a Keyboard name or a code)"},
        {"2f key_down 99999999999", "unknown key \"99999999999\""},
        {"2f activate now", "\"activate\" takes no arguments"},
        {"2f resize 800", "\"resize\" takes a width and a height"},
        {"2f resize 0 600", "\"resize\" needs a width and a height from 1 to 8192"},
        {"2f resize 800 tall", "\"resize\" needs a width and a height from 1 to 8192"},
        {"2f resize 8192 8192", "\"resize\" needs at most 16777216 pixels (width times height)"},
        {"2f pointer_down 10", "\"pointer_down\" takes an x and a y"},
        {"2f pointer_up 10 nan", "\"pointer_up\" needs x and y as finite numbers"},
        {"2f pointer_move 1e999 0", "\"pointer_move\" needs x and y as finite numbers"},
        {"2f pointer_move 4px 0", "\"pointer_move\" needs x and y as finite numbers"},
        {"2f wheel", "\"wheel\" takes a whole number of lines"},
        {"2f wheel 1.5", "\"wheel\" needs a whole number of lines, not \"1.5\""},
        {"2f pointer_leave 3", "\"pointer_leave\" takes no arguments"},
        {"2f random_seed", "\"random_seed\" takes one whole number"},
        {"2f random_seed -1", "\"random_seed\" needs a whole number, not \"-1\""},
        {"2f random_seed 4294967296", "\"random_seed\" needs a whole number, not \"4294967296\""},
        {"2f screenshot", "\"screenshot\" takes one relative file name"},
        {"2f screenshot a.png b.png", "\"screenshot\" takes one relative file name"},
        {"2f screenshot /tmp/a.png", "\"screenshot\" refuses \"/tmp/a.png\": absolute path"},
        {"2f screenshot ../a.png", "\"screenshot\" refuses \"../a.png\": parent folder in path"},
        {"2f screenshot file:a.png", "\"screenshot\" refuses \"file:a.png\": scheme or drive in path"},
        {"2f page_wait 3", "\"page_wait\" takes no arguments"},
        {"2f page_closed now", "\"page_closed\" takes no arguments"},
        {"2f dialog_wait ok", "\"dialog_wait\" takes no arguments"},
        {"2f page_press", "\"page_press\" takes one element id"},
        {"2f page_press ok continue", "\"page_press\" takes one element id"},
        {"2f page_press "
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         "\"page_press\" takes an element id of at most 100 bytes"},
        {"2f mark_wait", "\"mark_wait\" takes one mark's name"},
        {"2f mark_wait line:guard again", "\"mark_wait\" takes one mark's name"},
        {"2f mark_wait "
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         "\"mark_wait\" takes a name of at most 100 bytes"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        ScriptedInput input =
            ScriptedInput::parse(std::string("1f key_down A\n") + c.line + "\n3f key_up A\n", "play.txt", errors);
        EXPECT_EQ(errors, std::vector<std::string>{std::string("play.txt:2: ") + c.error}) << c.line;
        EXPECT_EQ(input.pending(), 2u) << c.line;
    }
}

TEST(ScriptedInputTest, LongWordsAndManyBadLinesAreReportedShort) {
    // "é" is two bytes, and the cut would fall between them.
    const std::string name =
        std::string(ScriptedInput::maxEchoedLength - 1, 'x') + "\xC3\xA9" + std::string(100000, 'y');
    std::vector<std::string> errors;
    // Only the errors matter here, so the returned input is dropped.
    ScriptedInput::parse("1f " + name + "\n", "play.txt", errors);
    // The echo stops one byte short of the limit: keeping the first byte of the "é" alone would
    // put broken UTF-8 into the message.
    EXPECT_EQ(errors, std::vector<std::string>{"play.txt:1: unknown event \"" +
                                               std::string(ScriptedInput::maxEchoedLength - 1, 'x') + "...\""});

    std::string manyBad;
    for (int line = 0; line < 200000; ++line) {
        manyBad += "bad\n";
    }
    // The list is compared by its size, first and last entry below, so the error from the long
    // word has to go first.
    errors.clear();
    const ScriptedInput input = ScriptedInput::parse(manyBad + "5f activate\n", "play.txt", errors);
    // Each reported line has its entry and one more sums up the rest: 200000 - 199950 = 50 lines
    // are shown, which makes 51 entries. An assertion, because front and back need a list that is
    // not empty.
    ASSERT_EQ(errors.size(), ScriptedInput::maxReportedLines + 1);
    EXPECT_EQ(errors.front(), "play.txt:1: the time \"bad\" is neither <n>f (a frame) nor <n>ms");
    EXPECT_EQ(errors.back(), "play.txt: 199950 more bad lines not shown (200000 in all)");
    // Reading goes on after the reports stop, so the good line behind all the bad ones is kept.
    EXPECT_EQ(input.pending(), 1u);
}

TEST(ScriptedInputTest, AByteOrderMarkAtTheStartIsSkipped) {
    std::vector<std::string> errors;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: written together, "\xBF0f" would be read as one escape.
    const ScriptedInput input = ScriptedInput::parse(
        "\xEF\xBB\xBF"
        "0f activate\n1f deactivate\n",
        "play.txt", errors);
    // Were the mark kept, the first time would begin with its three bytes and be refused.
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(input.pending(), 2u);
}

TEST(ScriptedInputTest, LoadReadsAFileAndNamesOneItCannotRead) {
    testsupport::TempHome home;
    const std::string path = (home.home() / "play.txt").string();
    // The stream is a temporary, so it is closed and its text written out by the end of the
    // statement, before load opens the file.
    std::ofstream(path) << "1f key_down SPACE\n1f bogus\n";
    std::vector<std::string> errors;
    auto input = ScriptedInput::load(path, errors);
    ASSERT_TRUE(input.has_value());
    // A bad line does not make the load fail: the value is there, and the error begins with the
    // path as it was given.
    EXPECT_EQ(errors, std::vector<std::string>{path + ":2: unknown event \"bogus\""});
    EXPECT_EQ(take(*input, 1, 0), (Names{"down 32"}));

    // Two reasons are the system's own words, for a name that does not exist and for a path
    // leading through a plain file. A folder and a device have words of their own; /dev/zero never
    // ends, so it must be refused before it is read.
    const struct {
        std::string path;
        const char* reason;
    } unreadable[] = {
        {(home.home() / "missing.txt").string(), "No such file or directory"},
        {home.home().string(), "a folder"},
        {(home.home() / "play.txt" / "below.txt").string(), "Not a directory"},
        {"/dev/zero", "not a plain file"},
    };
    for (const auto& test : unreadable) {
        errors.clear();
        EXPECT_FALSE(ScriptedInput::load(test.path, errors).has_value());
        EXPECT_EQ(errors, std::vector<std::string>{test.path + ": cannot be read (" + test.reason + ")"});
    }

    // A file over the cap is not read at all; its size is all it takes.
    const auto huge = home.home() / "huge.txt";
    std::ofstream(huge) << "1f activate\n";
    // Makes the file one byte larger than the cap without the test writing 16 MB. Its first line
    // is a good one, so only the size can be the ground for refusing it.
    std::filesystem::resize_file(huge, ScriptedInput::maxFileBytes + 1);
    errors.clear();
    EXPECT_FALSE(ScriptedInput::load(huge.string(), errors).has_value());
    EXPECT_EQ(errors, std::vector<std::string>{huge.string() + ": larger than the cap of 16777216 bytes"});
}
