// The real program on a scenario of an author's own that changes scene twice in a row and then zooms in:
// stopped at any frame of the changes, and played on past them.
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/ColourSpot.h"
#include "support/GameFolder.h"
#include "support/GameProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptEngine.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::GameProcess;
using testsupport::game::GameFolder;

const std::string playing = "playing from frame ";

class SceneChangePlayTest : public testing::Test {
protected:
    SceneChangePlayTest() {
        // Text layout leaves fontconfig's process-long caches behind; they are no leak of the game.
        environment.set("ASAN_OPTIONS", "detect_leaks=0");
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("SDL_AUDIODRIVER", "dummy");
    }

    // A headless run of its own on the virtual clock, in the hall of GameFolder, with those extra words.
    std::unique_ptr<GameProcess> run(std::vector<std::string> words) {
        const auto folder = home.home() / ("run-" + std::to_string(++m_runs));
        GameFolder files(folder / "game", {{"default-scp-file", "scenario/scene-change.xml"},
                                           {"needed-files", "res/Hall.level"},
                                           {"gui-file", "gui"}});
        files.write("scenario/scene-change.xml", testsupport::scripts::testData("game/scene-change/scenario.xml"));
        words.insert(words.begin(), {"--headless", "--clock", "virtual", "--content", files.folder().string()});
        return std::make_unique<GameProcess>(words, folder);
    }
    static bool ends(GameProcess& game) {
        return game.waitFor([&] { return game.status().has_value(); }, std::chrono::seconds(120));
    }

    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    int m_runs = 0;
};

TEST_F(SceneChangePlayTest, TheProgramStoppedDuringASceneChangeEndsWithCodeZero) {
    // Play begins once the first change has placed the avatar; the second change follows at once.
    const auto whole = run({"--frames", "120"});
    ASSERT_TRUE(ends(*whole)) << whole->output();
    ASSERT_EQ(whole->status(), 0) << whole->output();
    const auto at = whole->output().find(playing);
    ASSERT_NE(at, std::string::npos) << whole->output();
    const int begins = std::stoi(whole->output().substr(at + playing.size()));
    // Every frame from the first change's loads to past the second change, all at once.
    std::vector<std::pair<int, std::unique_ptr<GameProcess>>> stopped;
    for (int frames = begins - 8; frames <= begins + 6; ++frames) {
        stopped.emplace_back(frames, run({"--frames", std::to_string(frames)}));
    }
    for (auto& [frames, game] : stopped) {
        ASSERT_TRUE(ends(*game)) << frames;
        EXPECT_EQ(game->status(), 0) << "stopped after " << frames << " frames\n" << game->output();
    }
}

// The camera stands on the avatar before the change ends: the zoom that follows holds. In the hall at zoom 1
// the lamp is 40 x 80, at the zoom asked for 60 x 120.
TEST_F(SceneChangePlayTest, AZoomSetRightAfterASceneChangeHolds) {
    const auto picture = home.home() / "zoomed.png";
    const auto game = run({"--frames", "120", "--screenshot", picture.string()});
    ASSERT_TRUE(ends(*game)) << game->output();
    ASSERT_EQ(game->status(), 0) << game->output();
    EXPECT_TRUE(game->shows("trace script : zoomed in")) << game->log();
    const std::vector<std::uint8_t> bytes = [&] {
        const std::string text = GameFolder::read(picture);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    std::string error;
    const auto stage = platform::display::PngCodec::decode(bytes, error);
    ASSERT_NE(stage, nullptr) << error;
    const auto lamp = testsupport::spotOf(*stage, GameFolder::lampColour & 0xFFFFFF);
    EXPECT_NEAR(lamp.right - lamp.left, 60, 2);
    EXPECT_NEAR(lamp.bottom - lamp.top, 120, 2);
}

} // namespace
