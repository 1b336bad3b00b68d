#include "platform/app/RunOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::app::RunOptions;

namespace {

std::optional<RunOptions> parse(std::vector<std::string_view> args, std::string& error) {
    return RunOptions::parse(args, error);
}

} // namespace

TEST(RunOptionsTest, OptionsAreRead) {
    std::string error;
    const auto plain = parse({}, error);
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->headless);
    EXPECT_FALSE(plain->virtualClock);
    EXPECT_FALSE(plain->frames.has_value());
    EXPECT_EQ(plain->width, 800);
    EXPECT_EQ(plain->height, 600);

    EXPECT_EQ(plain->address, "");
    EXPECT_EQ(plain->device, "");
    EXPECT_EQ(plain->content, "");

    const auto full = parse({"--headless", "--frames", "30", "--screenshot", "out.png", "--input", "play.txt",
                             "skerrowin://play?callback=a%20b&scenar=x", "--size", "320x200", "--device", "gps.txt",
                             "--content", "/opt/game"},
                            error);
    ASSERT_TRUE(full.has_value()) << error;
    EXPECT_TRUE(full->headless);
    EXPECT_TRUE(full->virtualClock);
    EXPECT_EQ(full->frames, 30);
    EXPECT_EQ(full->screenshot, "out.png");
    EXPECT_EQ(full->input, "play.txt");
    EXPECT_EQ(full->width, 320);
    EXPECT_EQ(full->height, 200);
    EXPECT_EQ(full->address, "skerrowin://play?callback=a%20b&scenar=x");
    EXPECT_EQ(full->device, "gps.txt");
    EXPECT_EQ(full->content, "/opt/game");

    EXPECT_FALSE(parse({"--headless", "--clock", "real"}, error)->virtualClock);
    EXPECT_TRUE(parse({"--clock", "virtual"}, error)->virtualClock);
    EXPECT_TRUE(parse({"--help"}, error)->help);
    EXPECT_EQ(parse({"--frames", "0"}, error)->frames, 0);
}

// A headless run that ends by itself jumps from frame to frame; one that runs until interrupted waits.
TEST(RunOptionsTest, TheClockIsVirtualByDefaultOnlyForHeadlessRunsThatEnd) {
    const struct {
        std::vector<std::string_view> args;
        bool virtualClock;
    } cases[] = {
        {{"--headless"}, false},
        {{"--headless", "--frames", "10"}, true},
        {{"--headless", "--input", "play.txt"}, true},
        {{"--frames", "10"}, false},
        {{"--headless", "--clock", "virtual"}, true},
        {{"--headless", "--input", "play.txt", "--clock", "real"}, false},
    };
    for (const auto& test : cases) {
        std::string error;
        const auto options = parse(test.args, error);
        ASSERT_TRUE(options.has_value()) << error;
        std::string line;
        for (const std::string_view word : test.args) {
            line.append(word).append(" ");
        }
        EXPECT_EQ(options->virtualClock, test.virtualClock) << line;
    }
}

TEST(RunOptionsTest, AnythingElseIsRefusedWithTheReason) {
    const struct {
        std::vector<std::string_view> args;
        const char* error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "bad value \"-1\" for --frames (see --help)"},
        {{"--frames", "ten"}, "bad value \"ten\" for --frames (see --help)"},
        {{"--frames", "10x"}, "bad value \"10x\" for --frames (see --help)"},
        {{"--size", "800"}, "bad value \"800\" for --size (see --help)"},
        {{"--size", "0x600"}, "bad value \"0x600\" for --size (see --help)"},
        {{"--size", "9000x600"}, "bad value \"9000x600\" for --size (see --help)"},
        {{"--size", "8192x8192"},
         "bad value \"8192x8192\" for --size: the stage can have at most 16777216 pixels (width times height)"},
        {{"--clock", "fast"}, "bad value \"fast\" for --clock (see --help)"},
        {{"--screenshot", ""}, "bad value \"\" for --screenshot (see --help)"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\" (see --help)"},
        {{"skerrowin://a", "skerrowin://b"}, "only one launch address may be given, not also \"skerrowin://b\""},
        {{"--device"}, "--device needs a value"},
        {{"--content", ""}, "bad value \"\" for --content (see --help)"},
        {{"--content"}, "--content needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error).has_value()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}
