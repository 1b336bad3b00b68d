// The game's start-up in process, played by the same scripted input as the headless run of CI.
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
#include <string>
#include <vector>

namespace {

using testsupport::spotOf;

// The colours the generator draws with (content/make_content.py).
constexpr std::uint32_t avatarBody = 0xE03030;
constexpr std::uint32_t guardBody = 0x3050D0;
constexpr std::uint32_t gateTile = 0x808890;
constexpr std::uint32_t cellarTile = 0x403050;

// Pixels clearly redder than they are green and blue: the avatar's body, even dimmed by the loading screen.
int reddish(const platform::display::BitmapData& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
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
using testsupport::game::untracked;

class SamplePlayTest : public testsupport::game::HeadlessPlay {};

TEST_F(SamplePlayTest, TheScriptedRunWalksClicksTheGuardAndTheKeyWhichLeadsDownToTheCellar) {
    {
        ScopedApplication app(QUORVENT_CONTENT);
        // Also a picture while the cellar loads, the key having been clicked on frame 442.
        const auto result =
            play(app, fileText(QUORVENT_TEST_DATA "/game/sample-play.txt") + "445f screenshot loading.png\n", 600);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->undelivered, 0u);
        EXPECT_EQ(result->error, "");
        EXPECT_TRUE(app->playing());
    }

    const auto before = picture("before.png");
    const auto walked = picture("walked.png");
    const auto cellar = picture("cellar.png");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(walked, nullptr);
    ASSERT_NE(cellar, nullptr);
    // The gate with the avatar at its place, then the avatar where the ground was clicked.
    EXPECT_GT(spotOf(*before, gateTile).count, 100000) << "the gate was not shown in time\n" << log.problems();
    EXPECT_GT(spotOf(*before, guardBody).count, 300);
    const auto start = spotOf(*before, avatarBody);
    const auto end = spotOf(*walked, avatarBody);
    EXPECT_GT(start.count, 300);
    EXPECT_NEAR(start.centreX(), 150, 4);
    EXPECT_GT(end.count, 300);
    EXPECT_NEAR(end.centreX(), 400, 4);
    EXPECT_LE(end.bottom, 300);
    EXPECT_LT(end.bottom, start.bottom - 100);
    // The cellar's ground in place of the gate's, the avatar at its start there.
    EXPECT_GT(spotOf(*cellar, cellarTile).count, 100000);
    EXPECT_EQ(spotOf(*cellar, gateTile).count, 0);
    EXPECT_EQ(spotOf(*cellar, guardBody).count, 0);
    EXPECT_NEAR(spotOf(*cellar, avatarBody).centreX(), 200, 4);
    // While the cellar loads, the avatar that outlives the gate is not drawn there under the loading screen.
    const auto loading = picture("loading.png");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getPixel32(10, 590), 0xFF333333u) << "no loading screen (80 % black over the white stage)";
    EXPECT_EQ(reddish(*loading), 0);

    // The modules' starts and the Click triggers of the guard and the key.
    EXPECT_EQ(traces(),
              (std::vector<std::string>{"trace script : score=0", "trace script : score=1",
                                        "trace script : key clicked", "trace script : cellar reached, score=1"}));
    EXPECT_TRUE(log.contains("info", "Scene loaded : SecurityGate"));
    EXPECT_TRUE(log.contains("info", "Scene loaded : Cellar"));
    EXPECT_EQ(log.problems(), untracked);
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
    for (auto at = problems.find(untracked); at != std::string::npos; at = problems.find(untracked)) {
        problems.erase(at, untracked.size());
    }
    EXPECT_EQ(problems, "");
}

} // namespace
