// The game's start-up in process, played by the scripted input of the whole play that CI runs.
#include "game/Application.h"

#include "platform/MainLoop.h"
#include "platform/app/StageRunner.h"
#include "platform/display/BitmapData.h"
#include "support/ColourSpot.h"
#include "support/GameFixtures.h"
#include "support/HeadlessPlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::spotOf;

// The colours the generator draws with (content/make_content.py).
constexpr std::uint32_t avatarBody = 0xE03030;
constexpr std::uint32_t guardBody = 0x3050D0;
constexpr std::uint32_t gateTile = 0x808890;
constexpr std::uint32_t cellarTile = 0x403050;
constexpr std::uint32_t keyColour = 0xF0C020;

// Pixels clearly redder than they are green and blue below the HUD (whose inventory badge is red): the
// avatar's body, even dimmed by the loading screen.
int reddish(const platform::display::BitmapData& picture) {
    constexpr int belowHud = 100;
    int count = 0;
    for (int y = belowHud; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t pixel = picture.getPixel32(x, y);
            const int red = static_cast<int>((pixel >> 16) & 0xFF);
            const int green = static_cast<int>((pixel >> 8) & 0xFF);
            const int blue = static_cast<int>(pixel & 0xFF);
            count += red > green + 16 && red > blue + 16 ? 1 : 0;
        }
    }
    return count;
}

using testsupport::game::ScopedApplication;
using testsupport::game::startProblems;

// The scenario's traces from the start to the cellar.
const std::vector<std::string> storyToTheCellar{"trace script : mobile device: true",  "trace script : guard asked",
                                                "trace script : branch: wrong answer", "trace script : guard asked",
                                                "trace script : branch: right answer", "trace script : key picked up",
                                                "trace script : cellar reached"};

class SamplePlayTest : public testsupport::game::HeadlessPlay {
protected:
    // The whole play's script up to the arrival in the cellar.
    static std::string scriptBeforeThePages() {
        const std::string script = fileText(QUORVENT_TEST_DATA "/game/whole-play.txt");
        return script.substr(0, script.find('\n', script.find(" screenshot cellar.png")) + 1);
    }
};

// The part of the whole play that needs no web page: up to the cellar, whose pages follow the player's clicks there.
TEST_F(SamplePlayTest, TheScriptedRunTalksToTheGuardTakesTheKeyAndGoesDownToTheCellar) {
    {
        ScopedApplication app(QUORVENT_CONTENT);
        // Also a picture as the avatar comes up to the key, and one while the cellar loads, the gate's last text
        // having been tapped away at 43850 ms.
        const auto result =
            play(app, scriptBeforeThePages() + "36500ms screenshot at-key.png\n43900ms screenshot loading.png\n", 2960);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->undelivered, 0u);
        EXPECT_EQ(result->error, "");
        EXPECT_TRUE(app->playing());
    }

    const auto before = picture("gate.png");
    const auto walked = picture("walked.png");
    const auto cellar = picture("cellar.png");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(walked, nullptr);
    ASSERT_NE(cellar, nullptr);
    // The gate with the avatar at its place, then the avatar walked to the gate by the script.
    EXPECT_GT(spotOf(*before, gateTile).count, 100000) << "the gate was not shown in time\n" << log.problems();
    EXPECT_GT(spotOf(*before, guardBody).count, 300);
    const auto start = spotOf(*before, avatarBody);
    const auto end = spotOf(*walked, avatarBody);
    EXPECT_GT(start.count, 300);
    EXPECT_NEAR(start.centreX(), 150, 4);
    EXPECT_GT(end.count, 300);
    EXPECT_GT(end.centreX(), 300);
    EXPECT_LT(end.bottom, start.bottom - 60);
    // The avatar walked up to the guard before they spoke, and up to the key before taking it.
    const auto avatarLine = picture("avatar-line.png");
    const auto atKey = picture("at-key.png");
    ASSERT_NE(avatarLine, nullptr);
    ASSERT_NE(atKey, nullptr);
    EXPECT_NEAR(spotOf(*avatarLine, avatarBody).centreX(), spotOf(*avatarLine, guardBody).centreX(), 100);
    // The key lies at (360, 400); the guard's badge has its colour too, a few pixels.
    const auto taking = spotOf(*atKey, avatarBody);
    EXPECT_GT(spotOf(*atKey, keyColour).count, 100) << "the key was taken before the avatar came up to it";
    EXPECT_NEAR(taking.centreX(), 360, 60);
    EXPECT_NEAR(taking.bottom, 400, 40);
    // The cellar's ground in place of the gate's, the avatar at the foot of the stairs there.
    EXPECT_GT(spotOf(*cellar, cellarTile).count, 100000);
    EXPECT_EQ(spotOf(*cellar, gateTile).count, 0);
    EXPECT_EQ(spotOf(*cellar, guardBody).count, 0);
    EXPECT_NEAR(spotOf(*cellar, avatarBody).centreX(), 200, 4);
    // While the cellar loads, the avatar that outlives the gate is not drawn there under the loading screen.
    const auto loading = picture("loading.png");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getPixel32(10, 590), 0xFF333333u) << "no loading screen (80 % black over the white stage)";
    EXPECT_EQ(reddish(*loading), 0);

    EXPECT_EQ(traces(), storyToTheCellar);
    EXPECT_TRUE(log.contains("info", "Scene loaded : SecurityGate"));
    EXPECT_TRUE(log.contains("info", "Scene loaded : Cellar"));
    EXPECT_EQ(log.problems(), startProblems());
}

// Each step of the script waits for what it acts on: with its times cut to a tenth, as if the game ran ten
// times slower than they assume, it plays the same story.
TEST_F(SamplePlayTest, TheScriptKeepsToAGameFarSlowerThanItsTimes) {
    std::string hurried;
    std::istringstream lines(scriptBeforeThePages());
    for (std::string line; std::getline(lines, line);) {
        const auto unit = line.find("ms ");
        if (!line.starts_with("#") && unit != std::string::npos) {
            line = std::to_string(std::stoll(line.substr(0, unit)) / 10) + line.substr(unit);
        }
        hurried += line + "\n";
    }
    ScopedApplication app(QUORVENT_CONTENT);
    const auto result = play(app, hurried, 2960);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->undelivered, 0u);
    EXPECT_EQ(result->scriptError, "");
    EXPECT_EQ(traces(), storyToTheCellar);
}

// An application folder without the game's files: the failure is told and the program goes on.
TEST_F(SamplePlayTest, WithoutTheScenarioPlayDoesNotStartAndSaysWhy) {
    ScopedApplication app(home.home());
    platform::app::StageRunner runner(*app.stage, platform::MainLoop::instance());
    runner.run(120);
    EXPECT_FALSE(app->playing());
    EXPECT_TRUE(log.contains("critical",
                             "The configuration \"config/config.cfg\" names no scenario "
                             "(\"default-scp-file\"): the game cannot start."))
        << log.problems();
}

// The program ends wherever the run stops: here in the middle of loading and parsing (the avatar's model
// and the first module are parsed up to about frame 15; play begins at about frame 20).
TEST_F(SamplePlayTest, TheGameCanEndWhileItStillLoads) {
    for (const int frames : {1, 8, 14}) {
        ScopedApplication app(QUORVENT_CONTENT);
        platform::app::StageRunner runner(*app.stage, platform::MainLoop::instance());
        runner.run(frames);
        EXPECT_FALSE(app->playing()) << frames;
    }
    std::string problems = log.problems();
    const std::string once = startProblems();
    for (auto at = problems.find(once); !once.empty() && at != std::string::npos; at = problems.find(once)) {
        problems.erase(at, once.size());
    }
    EXPECT_EQ(problems, "");
}

} // namespace
