// The real program through the whole sample game, its window made wide before each of the scenario's texts: each
// text shows in the frame, as at the design's shape.
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/ColourSpot.h"
#include "support/GameProcess.h"
#include "support/PagePlays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::spotOf;

// The texts' panel (content/make_content.py), whose letters are white.
constexpr std::uint32_t textPanel = 0x1F2A3A;
constexpr int texts = 5;

bool light(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) >= 0xC0 && ((pixel >> 8) & 0xFF) >= 0xC0 && (pixel & 0xFF) >= 0xC0;
}

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The whole play with the window made `shape` ("1920 1080") before each text (at the start, once the avatar is at
// the gate, whose two texts follow each other, once in the cellar, and once the lamp's page is gone), each text
// pictured as text-<n>.png, and the design's shape back after it, where the play goes on clicking the scene; and
// made so as the guard's answers show, whose taps, in the design's units, land on them all the same.
std::string widenedPlay(const std::string& shape) {
    std::istringstream lines(fileText(fs::path(QUORVENT_TEST_DATA) / "game" / "whole-play.txt"));
    std::string play = "0ms resize " + shape + "\n";
    int shown = 0;
    for (std::string line; std::getline(lines, line);) {
        play += line + "\n";
        const auto unit = line.find("ms ");
        if (line.starts_with("#") || unit == std::string::npos) {
            continue;
        }
        const long long at = std::stoll(line.substr(0, unit));
        const std::string event = line.substr(unit + 3);
        if (event == "mark_wait arrived:gate" || event == "mark_wait module:Cellar" || event == "page_closed" ||
            event == "mark_wait answers") {
            play += std::to_string(at + 1) + "ms resize " + shape + "\n";
        } else if (event == "mark_wait text") {
            play += std::to_string(at + 50) + "ms screenshot text-" + std::to_string(++shown) + ".png\n";
        } else if ((event.starts_with("pointer_up 400 560") && shown != 2) || event.starts_with("pointer_up 300 ")) {
            play += std::to_string(at + 5) + "ms resize 800 600\n";
        }
    }
    return play;
}

struct Shape {
    std::string name;
    int width;
    int height;
    // The frame's: 600 of the design's units high.
    double scale;
};

TEST(TextsInTheFramePlayTest, AWindowMadeWideBeforeEachTextShowsItInTheFrame) {
    if (testsupport::withoutWebPages()) {
        GTEST_SKIP() << "no web browser";
    }
    testsupport::PlayHome home;
    const std::vector<Shape> shapes{{"1920 1080", 1920, 1080, 1.8}, {"1900 400", 1900, 400, 400 / 600.0}};
    // Both at once: each mostly waits for its pages.
    std::vector<std::unique_ptr<testsupport::GameProcess>> games;
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        const fs::path folder = home.home() / ("run-" + std::to_string(index));
        fs::create_directories(folder);
        std::ofstream(folder / "play.txt") << widenedPlay(shapes[index].name);
        games.push_back(std::make_unique<testsupport::GameProcess>(
            std::vector<std::string>{"--headless", "--clock", "virtual", "--input", (folder / "play.txt").string()},
            folder));
    }
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        const Shape& shape = shapes[index];
        SCOPED_TRACE(shape.name);
        auto& game = *games[index];
        ASSERT_TRUE(game.waitFor([&] { return game.status().has_value(); }, std::chrono::seconds(300)))
            << game.output();
        EXPECT_EQ(game.status(), 0) << game.output();
        EXPECT_TRUE(game.shows("trace script : branch: wrong answer") &&
                    game.shows("trace script : branch: right answer"))
            << game.log();
        for (int text = 1; text <= texts; ++text) {
            SCOPED_TRACE(text);
            const std::string bytes =
                fileText(home.home() / ("run-" + std::to_string(index)) / ("text-" + std::to_string(text) + ".png"));
            std::string error;
            const auto shot =
                platform::display::PngCodec::decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
            ASSERT_NE(shot, nullptr) << error << "\n" << game.output();
            ASSERT_EQ(shot->width(), shape.width);
            ASSERT_EQ(shot->height(), shape.height);
            // The panel: the box between the texts' markers, 600 of the design's units wide and centred in the
            // frame, in the lower part of it, and its letters on it.
            const auto panel = spotOf(*shot, textPanel);
            EXPECT_NEAR(panel.right - panel.left, 600 * shape.scale, 2);
            EXPECT_NEAR(panel.centreX(), shape.width / 2.0, 2);
            EXPECT_GE(panel.top, 400 * shape.scale);
            EXPECT_LE(panel.bottom, shape.height);
            // A line of text or more, 20 of the design's units high and more, where the letters leave it.
            EXPECT_GT(panel.count, (panel.right - panel.left) * 15 * shape.scale);
            int lettersOnIt = 0;
            for (int y = panel.top; y < panel.bottom; ++y) {
                for (int x = panel.left; x < panel.right; ++x) {
                    lettersOnIt += light(shot->getPixel32(x, y)) ? 1 : 0;
                }
            }
            EXPECT_GT(lettersOnIt, 40 * shape.scale) << "no text on the panel";
        }
    }
}

} // namespace
