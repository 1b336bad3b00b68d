// The dialog screens over the sample world as the headless game draws them: a speech bubble over the
// guard, then a choice along the bottom of the screen.
#include "game/Application.h"
#include "game/GameScriptClasses.h"
#include "game/dialog/DialogSequence.h"
#include "game/dialog/Replique.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/tracker/TrackerEnums.h"
#include "game/ui/DialogBubbleChoicePopup.h"
#include "game/ui/DialogPopUp.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/app/StageCanvas.h"
#include "platform/app/StageRunner.h"
#include "platform/display/BitmapData.h"
#include "platform/events/MouseEvent.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/ColourSpot.h"
#include "support/GameFixtures.h"
#include "support/PixelProbe.h"
#include "support/RecordingLog.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::spotOf;

// The colours the generator draws with (content/make_content.py).
constexpr std::uint32_t guardBody = 0x3050D0;
constexpr std::uint32_t guardLegs = 0x203080;
// A figure's image is 80 pixels high, from its feet up.
constexpr int figureHeight = 80;
constexpr int bubbleHalfWidth = 160;
constexpr std::uint32_t bubbleFill = 0xEEF3FF;
constexpr std::uint32_t entryFill = 0xFFFFFF;
constexpr std::uint32_t disabledEntryFill = 0xC8CDD4;
constexpr std::uint32_t gateTiles[] = {0x808890, 0x9098A0};

class DialogScreensPictureTest : public testing::Test {
protected:
    DialogScreensPictureTest() {
        quorvent::assets::Assets::global().reset();
        quorvent::tools::container::Pool::clear();
        platform::Folders::setApplication(QUORVENT_CONTENT);
        auto& registry = quorvent::tools::factory::ClassRegistry::global();
        // The sample scenario names the game's actions.
        GameScriptClasses::registerAll(registry);
        tracker::TrackerEnums::registerAll(quorvent::scripts::enums::EnumTypes::global());
        skerrowin::fla::SymbolClasses::registerAll(registry);
    }
    ~DialogScreensPictureTest() override {
        quorvent::assets::Assets::global().reset();
        platform::Folders::setApplication({});
        quorvent::tools::container::Pool::clear();
    }

    // The stage as the headless runner shows it (what its screenshot writes).
    std::shared_ptr<platform::display::BitmapData> picture() {
        const auto* drawn = canvas.draw(*stage);
        if (drawn == nullptr) {
            return nullptr;
        }
        auto copy = platform::display::BitmapData::create(drawn->width(), drawn->height(), true, 0);
        copy->draw(*drawn);
        return copy;
    }

    // The game caches what it loads in its home.
    testsupport::TempHome home;
    testsupport::RecordingLog log;
    testsupport::ScopedVirtualClock clock;
    testsupport::ScopedStage stage{800, 600};
    platform::app::StageCanvas canvas;
};

TEST_F(DialogScreensPictureTest, ABubbleOverTheGuardThenAChoiceAlongTheBottom) {
    Application app;
    auto& game = *app.skerrowinEngine;
    platform::app::StageRunner runner(*stage, platform::MainLoop::instance());
    for (int frame = 0; frame < 600 && !app.playing(); ++frame) {
        runner.run(1);
    }
    ASSERT_TRUE(app.playing()) << log.problems();
    runner.run(2);
    const auto scene = picture();
    ASSERT_NE(scene, nullptr);
    const auto guard = spotOf(*scene, guardBody);
    ASSERT_GT(guard.count, 300);

    auto lines = std::make_shared<dialog::DialogSequence::Repliques>();
    lines->push_back(std::make_shared<dialog::Replique>("guard", "Halt! Nobody passes the gate without a key."));
    int ended = 0;
    auto dialogPopUp =
        std::make_shared<ui::DialogPopUp>(std::make_shared<dialog::DialogSequence>(lines), [&ended] { ++ended; });
    game.popupSystem->add(dialogPopUp);
    runner.run(2);
    const auto talking = picture();
    ASSERT_NE(talking, nullptr);
    // The bubble in the speaker's colour, centred over the guard unless that takes it past the view's right
    // edge, its bottom on the top of the guard's image; the outline is 2 pixels.
    const auto bubble = spotOf(*talking, bubbleFill);
    const auto feet = spotOf(*scene, guardLegs).bottom;
    EXPECT_GT(bubble.count, 5000);
    EXPECT_NEAR(bubble.left, std::min(guard.centreX() - bubbleHalfWidth, 800.0 - 2 * bubbleHalfWidth) + 2, 2);
    EXPECT_NEAR(bubble.right, std::min(guard.centreX() + bubbleHalfWidth, 800.0) - 2, 2);
    EXPECT_NEAR(bubble.bottom, feet - figureHeight - 2, 2);
    // Its text is dark ink inside it, on two lines.
    int ink = 0;
    int top = bubble.bottom;
    int bottom = bubble.top;
    for (int y = bubble.top; y < bubble.bottom; ++y) {
        for (int x = bubble.left; x < bubble.right; ++x) {
            if (support::redOf(talking->getPixel32(x, y)) < 0x60) {
                ++ink;
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    EXPECT_GT(ink, 300);
    EXPECT_GT(bottom - top, 30);
    // The scene still shows around it.
    EXPECT_EQ(spotOf(*talking, guardBody).count, guard.count);

    runner.run(10);
    platform::events::MouseEvent tap(platform::events::MouseEvent::CLICK);
    dialogPopUp->skin->dispatchEvent(tap);
    ASSERT_EQ(ended, 1);

    auto choice = std::make_shared<ui::DialogBubbleChoicePopup>("What do you answer?");
    for (const char* answer : {"I have the key.", "I will look for it.", "Goodbye."}) {
        choice->addChoice(answer, nullptr);
    }
    game.popupSystem->add(choice);
    // Rows of the entries' fill along x = 300 (the guard, who may show the pointer's highlight, stands at 630):
    // the first, the last and how many.
    const auto entryRows = [](const platform::display::BitmapData& shot, std::uint32_t fill) {
        int first = -1;
        int last = -1;
        int rows = 0;
        for (int y = 0; y < shot.height(); ++y) {
            if (shot.getPixel32(300, y) == (0xFF000000u | fill)) {
                first = first < 0 ? y : first;
                last = y;
                ++rows;
            }
        }
        return std::array<int, 3>{first, last, rows};
    };
    runner.run(2);
    const auto appearing = picture();
    ASSERT_NE(appearing, nullptr);
    // The entries show disabled until they take the pointer, a moment later.
    EXPECT_GT(entryRows(*appearing, disabledEntryFill)[2], 3 * 25);
    EXPECT_EQ(entryRows(*appearing, entryFill)[2], 0);
    runner.run(static_cast<int>(ui::DialogBubbleChoicePopup::answerDelayMs * 60 / 1000) + 2);
    const auto asking = picture();
    ASSERT_NE(asking, nullptr);
    // Three white entries stacked in the lower third, over a dark panel.
    const auto [first, last, rows] = entryRows(*asking, entryFill);
    EXPECT_GE(first, 400);
    EXPECT_LT(last, 600);
    EXPECT_GT(rows, 3 * 25);
    EXPECT_LT(rows, 3 * 34);
    // The ground shows above the panel only (and in its rounded top corners).
    for (const auto tile : gateTiles) {
        EXPECT_LE(spotOf(*asking, tile).bottom, 400 + 14);
    }
    EXPECT_EQ(log.problems(), testsupport::game::startProblems());
    game.engine->removeAllEntities();
    runner.run(1);
}

} // namespace
