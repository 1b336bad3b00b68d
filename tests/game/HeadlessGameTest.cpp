// The game program itself, run headless as CI runs it.
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/ColourSpot.h"
#include "support/GameProcess.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::display::BitmapData;

// Runs the game headless with the scripted input and gives the screenshot of its last frame.
std::shared_ptr<BitmapData> screenshotOfRun(const testsupport::TempHome& home, const std::string& script,
                                            int frames = 4) {
    const auto input = home.home() / "input.txt";
    const auto picture = home.home() / "stage.png";
    std::ofstream(input) << script;
    // Text layout leaves fontconfig's process-long caches behind; they are no leak of the game.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" SKERROWIN_PROGRAM "' --headless --frames " +
                                std::to_string(frames) + " --input '" + input.string() + "' --screenshot '" +
                                picture.string() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(picture, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    return platform::display::PngCodec::decode(bytes, error);
}

// The loading screen, 80 % black over the black stage, and no uncovered stage.
void expectCovered(const BitmapData& stage, int x, int y) {
    const std::uint32_t pixel = stage.getPixel32(x, y);
    EXPECT_LT(pixel & 0xFF, 0x40u) << std::hex << pixel << " at " << std::dec << x << "," << y;
}

TEST(HeadlessGame, ScreenLayersFollowTheStageWhenItIsResized) {
    testsupport::TempHome home;
    const auto stage = screenshotOfRun(home, "1f resize 1600 900\n");
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->width(), 1600);
    ASSERT_EQ(stage->height(), 900);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 450}, {800, 850}, {1590, 10}, {1590, 890}}) {
        expectCovered(*stage, x, y);
    }
}

// A window stretched to 16:9 is the scene's frame itself: the scene reaches its edges, with no band beside it,
// and nothing of the bare stage shows.
TEST(HeadlessGame, AStageOfSixteenByNineShowsTheSceneToItsEdges) {
    testsupport::TempHome home;
    const auto stage = screenshotOfRun(home, "1f resize 1920 1080\n", 60);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->width(), 1920);
    // The gate's grey tiles (content/README.md), at the window's right edge as at its left.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1900, 540}, {1900, 10}, {1910, 1000}, {200, 300}}) {
        const std::uint32_t ground = stage->getPixel32(x, y);
        for (const int shift : {0, 8, 16}) {
            EXPECT_GT((ground >> shift) & 0xFF, 0x70u) << std::hex << ground << " at " << std::dec << x << "," << y;
            EXPECT_LT((ground >> shift) & 0xFF, 0xB0u) << std::hex << ground << " at " << std::dec << x << "," << y;
        }
    }
    // The version label's white outline aside (its line, 60 of the design's units down the frame, at the left, at
    // the frame's scale of 1.8), and the white letters of the task's text on its strip.
    const auto strip = testsupport::spotOf(*stage, 0x1F2A3A);
    int white = 0;
    for (int y = 0; y < stage->height(); ++y) {
        for (int x = 0; x < stage->width(); ++x) {
            const bool label = y >= 100 && y < 150 && x < 700;
            const bool text = x >= strip.left && x < strip.right && y >= strip.top && y < strip.bottom;
            white += !label && !text && stage->getPixel32(x, y) == 0xFFFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_EQ(white, 0);
}

// The shared objects a process has mapped, by file name.
std::set<std::string> librariesOf(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        if (const auto slash = line.rfind('/');
            slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
            libraries.insert(line.substr(slash + 1));
        }
    }
    return libraries;
}

// Libraries that only some runs need are loaded when first used: a headless start from the local sample world
// plays without any of them. Its start shows a web page, whose browser's start makes the certificate of the
// application's origin and its server (libcrypto, libssl), which are loaded then.
TEST(HeadlessGame, AStartFromLocalContentPlaysWithoutTheLibrariesOnlySomeRunsNeed) {
    testsupport::TempHome home;
    testsupport::GameProcess game({"--headless", "--frames", "100000"}, home.home() / "run");
    ASSERT_TRUE(game.waitForText("playing from frame", std::chrono::seconds(60))) << game.output();
    const auto libraries = librariesOf(game.pid());
    ASSERT_FALSE(libraries.empty());
    for (const std::string only : {"libcurl", "libturbojpeg", "libgif", "libSDL2"}) {
        for (const std::string& library : libraries) {
            EXPECT_FALSE(library.starts_with(only)) << library;
        }
    }
}

// A content that cannot be played says why, in the log and on screen, and the program ends as a failure.
TEST(HeadlessGame, AContentWhoseScenarioIsCutShortEndsTheProgramAsAFailure) {
    testsupport::TempHome home;
    const auto content = home.home() / "content";
    std::filesystem::copy(QUORVENT_CONTENT, content, std::filesystem::copy_options::recursive);
    const auto scenarioFile = content / "scenario" / "scenario.xml";
    std::string scenario;
    {
        std::ifstream in(scenarioFile, std::ios::binary);
        scenario.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(scenarioFile, std::ios::binary | std::ios::trunc) << scenario.substr(0, scenario.rfind("</Module>"));
    testsupport::GameProcess game({"--headless", "--frames", "300", "--content", content.string()},
                                  home.home() / "run");
    ASSERT_TRUE(game.waitFor([&] { return game.status().has_value(); })) << game.output();
    EXPECT_EQ(game.status(), 1) << game.output();
    EXPECT_TRUE(game.logs("critical",
                          "The scenario \"scenario/scenario.xml\" is broken : Start-end tags mismatch at line "
                          "398, column 2: the game cannot start."))
        << game.log();
}

} // namespace
