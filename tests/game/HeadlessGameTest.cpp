// The game program itself, run headless as CI runs it.
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::display::BitmapData;

// Runs the game headless with the scripted input and gives the screenshot of its last frame.
std::shared_ptr<BitmapData> screenshotOfRun(const testsupport::TempHome& home, const std::string& script) {
    const auto input = home.home() / "input.txt";
    const auto picture = home.home() / "stage.png";
    std::ofstream(input) << script;
    // Text layout leaves fontconfig's process-long caches behind; they are no leak of the game.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" SKERROWIN_PROGRAM "' --headless --frames 4 --input '" +
                                input.string() + "' --screenshot '" + picture.string() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(picture, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    return platform::display::PngCodec::decode(bytes, error);
}

// The loading screen, 80 % black over the white stage, and no uncovered stage.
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

} // namespace
