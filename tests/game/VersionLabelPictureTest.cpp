// The version label as a player sees it: in the frame, at the frame's scale, whatever the window's shape.
#include "game/Application.h"
#include "game/Main.h"

#include "platform/MainLoop.h"
#include "platform/app/ScriptedInput.h"
#include "platform/app/StageRunner.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/ColourSpot.h"
#include "support/GameFixtures.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::game::ScopedApplication;

// The label's red letters and their white outline, blended with each other only: pure red to pale pink. Nothing
// else of the game's pictures is drawn so.
bool labelPixel(std::uint32_t pixel) {
    const std::uint32_t r = (pixel >> 16) & 0xFF;
    const std::uint32_t g = (pixel >> 8) & 0xFF;
    const std::uint32_t b = pixel & 0xFF;
    return r == 0xFF && g == b && g <= 0xE0;
}

TEST(VersionLabelPictureTest, TheLabelStandsInTheFrameAtItsScale) {
    const struct {
        int width;
        int height;
        // The script's resize, if any, to width x height.
        bool resized;
        double frameX;
        double frameY;
        double scale;
        int leastPixels;
    } cases[] = {
        {2436, 1125, false, (2436 - 1125 * 1067.0 / 600) / 2, 0, 1125 / 600.0, 1000},
        {200, 150, false, 0, 0, 0.25, 20},
        {1000, 1000, true, 0, 125, 1.25, 300},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.width << " x " << entry.height);
        testsupport::TempHome home;
        {
            ScopedApplication app(QUORVENT_CONTENT, entry.resized ? 800 : entry.width,
                                  entry.resized ? 600 : entry.height);
            std::string text = "9900ms mark_wait text\n";
            if (entry.resized) {
                text += "9950ms resize " + std::to_string(entry.width) + " " + std::to_string(entry.height) + "\n";
            }
            text += "10000ms screenshot label.png\n";
            std::vector<std::string> errors;
            auto script = platform::app::ScriptedInput::parse(text, "play", errors);
            ASSERT_TRUE(errors.empty());
            platform::app::StageRunner runner(*app.stage, platform::MainLoop::instance());
            runner.setPictureFolder(home.home());
            runner.setScript(std::move(script));
            const auto result = runner.run(900);
            ASSERT_EQ(result.error, "");
            ASSERT_EQ(result.scriptError, "");
        }
        std::ifstream file(home.home() / "label.png", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        std::string error;
        const auto shot = platform::display::PngCodec::decode(bytes, error);
        ASSERT_NE(shot, nullptr) << error;
        ASSERT_EQ(shot->width(), entry.width);
        const auto label = testsupport::spotWhere(*shot, labelPixel);
        EXPECT_GE(label.count, entry.leastPixels);
        // At the frame's left edge, 60 of the design's units below its top, its letters some 15 of them high.
        EXPECT_GE(label.left, entry.frameX - 1);
        EXPECT_LE(label.left, entry.frameX + 4 * entry.scale + 1);
        EXPECT_GE(label.top, entry.frameY + 60 * entry.scale - 1);
        EXPECT_LE(label.bottom, entry.frameY + 80 * entry.scale + 1);
        EXPECT_GE(label.bottom - label.top, 8 * entry.scale);
    }
}

} // namespace
