// The sample world played headless with a scenario of its own: a dialog of two speakers, then a choice,
// answered by scripted taps.
#include "game/Application.h"

#include "game/skerrowin/fla/SymbolClasses.h"
#include "platform/display/BitmapData.h"
#include "quorvent/tools/factory/ClassRegistry.h"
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
constexpr std::uint32_t avatarBubble = 0xFFF8E1;
constexpr std::uint32_t otherBubble = 0xEEF3FF;
constexpr std::uint32_t choicePanel = 0x1F2A3A;
constexpr std::uint32_t answerBox = 0xFFFFFF;

class DialogPlayTest : public testsupport::game::HeadlessPlay {
protected:
    // The sample world's application folder with the dialog's scenario in place of its own.
    DialogPlayTest() {
        std::filesystem::copy(QUORVENT_CONTENT, application, std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(QUORVENT_TEST_DATA "/game/dialog/scenario.xml",
                                   application / "scenario" / "scenario.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path application = home.home() / "application";
};

TEST_F(DialogPlayTest, TheDialogAndTheChoiceAreShownAndAnsweredByTaps) {
    {
        testsupport::game::ScopedApplication app(application);
        // As the program does before it makes the application.
        skerrowin::fla::SymbolClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
        const auto result = play(app, fileText(QUORVENT_TEST_DATA "/game/dialog/play.txt"), 300);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->undelivered, 0u);
        EXPECT_EQ(result->error, "");
    }
    const auto avatarLine = picture("avatar-line.png");
    const auto guardLine = picture("guard-line.png");
    const auto choice = picture("choice.png");
    const auto answered = picture("answered.png");
    ASSERT_TRUE(avatarLine && guardLine && choice && answered);

    // Each line in the bubble of its speaker's colour, standing on the speaker's head and spanning it.
    const struct {
        const char* label;
        const platform::display::BitmapData& shot;
        std::uint32_t speaker;
        std::uint32_t bubble;
        std::uint32_t otherBubble;
    } lines[] = {{"the avatar's line", *avatarLine, avatarBody, avatarBubble, otherBubble},
                 {"the guard's line", *guardLine, guardBody, otherBubble, avatarBubble}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.label);
        const auto speaker = spotOf(line.shot, line.speaker);
        const auto bubble = spotOf(line.shot, line.bubble);
        ASSERT_GT(speaker.count, 300);
        EXPECT_GT(bubble.count, 10000);
        EXPECT_EQ(spotOf(line.shot, line.otherBubble).count, 0);
        // Only the head (and the avatar's cap) between the bubble's bottom and the body's top.
        EXPECT_LE(bubble.bottom, speaker.top);
        EXPECT_GE(bubble.bottom, speaker.top - 40);
        EXPECT_LE(bubble.left, speaker.left);
        EXPECT_GE(bubble.right, speaker.right);
    }

    // The question's panel along the bottom with the two answers' boxes, no bubble left.
    const auto panel = spotOf(*choice, choicePanel);
    EXPECT_GT(panel.count, 50000);
    EXPECT_GE(panel.top, 400);
    EXPECT_EQ(spotOf(*choice, avatarBubble).count + spotOf(*choice, otherBubble).count, 0);
    int boxes = 0;
    bool inBox = false;
    for (int y = 400; y < choice->height(); ++y) {
        const bool white = choice->getPixel32(300, y) == (0xFF000000u | answerBox);
        boxes += white && !inBox ? 1 : 0;
        inBox = white;
    }
    EXPECT_EQ(boxes, 2);

    // Answered: the pop-ups are gone and the second answer's branch has run.
    EXPECT_EQ(spotOf(*answered, choicePanel).count, 0);
    EXPECT_EQ(spotOf(*answered, avatarBubble).count + spotOf(*answered, otherBubble).count, 0);
    EXPECT_EQ(traces(), std::vector<std::string>{"trace script : branch: looking for the key"});
    EXPECT_EQ(log.problems(), testsupport::game::startProblems());
}

} // namespace
