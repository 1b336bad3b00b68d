#include "game/ui/DialogPopUp.h"

#include "game/dialog/DialogSequence.h"
#include "game/dialog/Replique.h"
#include "game/ui/DialogBubble.h"
#include "game/ui/DialogBubbleChoicePopup.h"
#include "platform/app/PointerInput.h"
#include "platform/display/MovieClip.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/tools/assets/Clip.h"
#include "support/GameScreens.h"
#include "support/PopUpFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using quorvent::standard::components::Position2d;
using quorvent::tools::assets::Clip;
using ui::DialogPopUp;

class DialogPopUpTest : public testing::Test {
protected:
    // Opens a dialog of (speaker, sentence) lines; its end is counted.
    std::shared_ptr<DialogPopUp> open(const std::vector<std::pair<std::string, std::string>>& lines) {
        auto list = std::make_shared<dialog::DialogSequence::Repliques>();
        for (const auto& [speaker, sentence] : lines) {
            list->push_back(std::make_shared<dialog::Replique>(speaker, sentence));
        }
        auto popUp = std::make_shared<DialogPopUp>(std::make_shared<dialog::DialogSequence>(list), [this] {
            ++ended;
            openWhenEnded = screens.popUps().currentPopUp() != nullptr;
        });
        screens.popUps().add(popUp);
        return popUp;
    }
    static void tap(const DialogPopUp& popUp) {
        platform::events::MouseEvent click(platform::events::MouseEvent::CLICK);
        Clip::display(popUp.skin.get(), "bg")->dispatchEvent(click);
    }
    // The sentence shown now, or nothing once the bubble is gone.
    static std::string shown(const DialogPopUp& popUp) {
        if (popUp.bubble() == nullptr) {
            return "";
        }
        return Clip::tf(popUp.bubble()->skin.get(), "content")->text();
    }
    static platform::display::MovieClip& bubbleSkin(const DialogPopUp& popUp) { return *popUp.bubble()->skin; }
    // Where the top of a speaker standing at (x, y) shows, with its head `head` above its feet.
    [[nodiscard]] double headOnScreen(double y, double head) {
        const auto& camera = *screens.game.esm().cam;
        return (y - camera.getPosition().y - head) * camera.getZoomScale();
    }
    [[nodiscard]] double feetOnScreenX(double x) {
        const auto& camera = *screens.game.esm().cam;
        return (x - camera.getPosition().x) * camera.getZoomScale();
    }

    testsupport::RecordingLog log;
    testsupport::GameScreens screens;
    int ended = 0;
    bool openWhenEnded = true;
};

TEST_F(DialogPopUpTest, TheAvatarSpeaksOnFrameOneEveryoneElseOnFrameTwo) {
    screens.addSpeaker("Avatar", 300, 300);
    screens.addSpeaker("guard", 500, 300);
    const auto popUp = open({{"AVATAR", "Hello."}, {"Guard", "Halt!"}, {"avatar", "Bye."}});
    for (const auto& [sentence, frame] :
         std::vector<std::pair<std::string, int>>{{"Hello.", 1}, {"Halt!", 2}, {"Bye.", 1}}) {
        EXPECT_EQ(shown(*popUp), sentence);
        EXPECT_EQ(Clip::mc(&bubbleSkin(*popUp), "bgBulle")->currentFrame(), frame) << sentence;
        screens.frame(DialogPopUp::tapDelayMs);
        tap(*popUp);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(log.problems(), "");
}

// A tap counts only from 150 ms after its line showed, and each line takes one tap.
TEST_F(DialogPopUpTest, ATapCountsOnlyAfterTheDelay) {
    screens.addSpeaker("guard", 400, 300);
    const auto popUp = open({{"guard", "One."}, {"guard", "Two."}, {"guard", "Three."}});
    tap(*popUp);
    screens.frame(100);
    tap(*popUp);
    EXPECT_EQ(shown(*popUp), "One.");
    screens.frame(49);
    tap(*popUp);
    EXPECT_EQ(shown(*popUp), "One.");
    screens.frame(1);
    tap(*popUp);
    tap(*popUp);
    EXPECT_EQ(shown(*popUp), "Two.");
    screens.frame(DialogPopUp::tapDelayMs);
    tap(*popUp);
    EXPECT_EQ(shown(*popUp), "Three.");
    EXPECT_EQ(ended, 0);
}

// In a frame wider than the design's, the line goes on at a tap on the frame's sides as in its middle.
TEST_F(DialogPopUpTest, ATapOnAWideFramesSidesGoesOn) {
    screens.game.esm().progressSystem->showLoadingScreen(false);
    screens.stage->setSize(1067, 600);
    screens.game.esm().layerSystem->forceResize();
    screens.addSpeaker("guard", 400, 300);
    const auto popUp = open({{"guard", "One."}, {"guard", "Two."}, {"guard", "Three."}, {"guard", "Four."}});
    platform::app::PointerInput pointer{*screens.stage};
    for (const auto& [x, next] :
         std::vector<std::pair<double, std::string>>{{2, "Two."}, {533, "Three."}, {1065, "Four."}}) {
        screens.frame(DialogPopUp::tapDelayMs);
        pointer.press(x, 60);
        pointer.release(x, 60);
        EXPECT_EQ(shown(*popUp), next) << x;
    }
}

// After the last line the pop-up leaves the stack, and then its end runs, once.
TEST_F(DialogPopUpTest, TheEndRunsOnceAfterThePopUpHasGone) {
    screens.addSpeaker("guard", 400, 300);
    const auto popUp = open({{"guard", "Only line."}});
    screens.frame(DialogPopUp::tapDelayMs);
    tap(*popUp);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(openWhenEnded);
    EXPECT_EQ(popUp->skin->parent(), nullptr);
    popUp->closeDialog();
    tap(*popUp);
    screens.frame(DialogPopUp::tapDelayMs);
    EXPECT_EQ(ended, 1);
}

TEST_F(DialogPopUpTest, ADialogWithoutLinesEndsAtOnce) {
    const auto popUp = open({});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(log.problems(), "");
}

// The bubble's bottom stands on the speaker's head, centred over it, and follows it every frame.
TEST_F(DialogPopUpTest, TheBubbleStandsOnTheSpeakerAndFollowsIt) {
    const auto guard = screens.addSpeaker("guard", 400, 300);
    const auto popUp = open({{"guard", "Halt!"}});
    ASSERT_TRUE(popUp->following());
    auto& bubble = bubbleSkin(*popUp);
    EXPECT_NEAR(bubble.y() + bubble.height(), headOnScreen(300, 64), 1e-6);
    EXPECT_NEAR(bubble.x(), feetOnScreenX(400), 1e-6);
    guard->get<Position2d>()->setCoords(350, 280);
    screens.frame();
    EXPECT_NEAR(bubble.y() + bubble.height(), headOnScreen(280, 64), 1e-6);
    EXPECT_NEAR(bubble.x(), feetOnScreenX(350), 1e-6);
    const auto before = bubble.x();
    screens.game.esm().cam->setPosition(screens.game.esm().cam->getPosition().x + 30,
                                        screens.game.esm().cam->getPosition().y, true);
    screens.frame();
    EXPECT_NEAR(bubble.x(), before - 30 * screens.game.esm().cam->getZoomScale(), 1e-6);
}

// Near an edge of the view the bubble stops at it: left, right, top and bottom.
TEST_F(DialogPopUpTest, TheBubbleStaysInsideTheView) {
    const auto& camera = *screens.game.esm().cam;
    const double left = camera.getPosition().x;
    const double top = camera.getPosition().y;
    screens.addSpeaker("left", left + 5, top + 300);
    screens.addSpeaker("right", left + camera.getSize().x / camera.getZoomScale() - 5, top + 300);
    screens.addSpeaker("top", left + 400, top + 20);
    screens.addSpeaker("bottom", left + 400, top + 5000, false);
    const auto popUp = open({{"left", "L"}, {"right", "R"}, {"top", "T"}, {"bottom", "B"}});
    auto& bubble = bubbleSkin(*popUp);
    EXPECT_NEAR(bubble.x() - bubble.width() / 2, 0, 1e-6);
    screens.frame(DialogPopUp::tapDelayMs);
    tap(*popUp);
    EXPECT_NEAR(bubble.x() + bubble.width() / 2, camera.getSize().x, 1e-6);
    screens.frame(DialogPopUp::tapDelayMs);
    tap(*popUp);
    EXPECT_DOUBLE_EQ(bubble.y(), 0);
    screens.frame(DialogPopUp::tapDelayMs);
    tap(*popUp);
    // The skin's height counts the bubble inside it, so the stop is within a fraction of a pixel.
    EXPECT_NEAR(bubble.y() + bubble.height(), 600, 0.1);
}

// The head is measured once per speaker: the same speaker keeps it, a new one is measured again.
TEST_F(DialogPopUpTest, TheHeadHeightIsMeasuredAgainOnlyWhenTheSpeakerChanges) {
    const auto guard = screens.addSpeaker("guard", 400, 300);
    screens.addSpeaker("avatar", 300, 300);
    const auto popUp = open({{"guard", "One."}, {"guard", "Two."}, {"avatar", "Three."}, {"guard", "Four."}});
    auto& bubble = bubbleSkin(*popUp);
    guard->get<quorvent::standard::components::Display>()->getImage()->setOffsetY(-100);
    const double expected[] = {64, 64, 64, 100};
    for (int line = 0; line < 4; ++line) {
        EXPECT_NEAR(bubble.y() + bubble.height(), headOnScreen(300, expected[line]), 1e-6) << line;
        screens.frame(DialogPopUp::tapDelayMs);
        tap(*popUp);
    }
}

// A speaker with a place but no image yet: its bubble stands on its feet, never at an undefined height.
TEST_F(DialogPopUpTest, ASpeakerWithoutAnImageHasTheBubbleOnItsFeet) {
    screens.addSpeaker("ghost", 400, 300, false);
    const auto popUp = open({{"ghost", "Boo."}});
    auto& bubble = bubbleSkin(*popUp);
    ASSERT_TRUE(std::isfinite(bubble.y()));
    EXPECT_NEAR(bubble.y() + bubble.height(), headOnScreen(300, 0), 1e-6);
    EXPECT_EQ(log.problems(), "");
}

// Without a speaker in the scene, the bubble is centred in the pop-up and the dialog goes on.
TEST_F(DialogPopUpTest, AMissingSpeakerIsToldAndTheBubbleCentred) {
    auto placeless = screens.addSpeaker("statue", 400, 300, false);
    placeless->remove<Position2d>();
    const auto popUp = open({{"nobody", "Hello?"}, {"statue", "..."}});
    auto& bubble = bubbleSkin(*popUp);
    EXPECT_FALSE(popUp->following());
    EXPECT_DOUBLE_EQ(bubble.x(), popUp->getWidth() / 2);
    EXPECT_DOUBLE_EQ(bubble.y(), (popUp->skin->height() - bubble.height()) / 2);
    screens.frame(DialogPopUp::tapDelayMs);
    tap(*popUp);
    EXPECT_EQ(shown(*popUp), "...");
    EXPECT_TRUE(log.contains("warning",
                             "Can't display dialog correctly because linked entity \"nobody\" doesn't "
                             "exist. PopUp will be centered."));
    EXPECT_TRUE(log.contains("warning",
                             "Can't display dialog correctly because linked entity \"statue\" doesn't "
                             "have Position2d component. PopUp will be centered."));
}

// A line that names no speaker is the game's own notice: centred, as meant, and nothing told; a speaker's line
// before it stops following.
TEST_F(DialogPopUpTest, ALineWithoutASpeakerIsCentredQuietly) {
    screens.addSpeaker("guard", 400, 300);
    const auto popUp = open({{"guard", "Wait here."}, {"", "Please close the game."}});
    EXPECT_TRUE(popUp->following());
    screens.frame(DialogPopUp::tapDelayMs);
    tap(*popUp);
    EXPECT_EQ(shown(*popUp), "Please close the game.");
    EXPECT_FALSE(popUp->following());
    auto& bubble = bubbleSkin(*popUp);
    EXPECT_DOUBLE_EQ(bubble.x(), popUp->getWidth() / 2);
    EXPECT_DOUBLE_EQ(bubble.y(), (popUp->skin->height() - bubble.height()) / 2);
    screens.frame();
    EXPECT_EQ(log.problems(), "");
}

// A speaker leaving the scene while its line shows: the bubble stops following it, is centred, and is told.
TEST_F(DialogPopUpTest, ASpeakerLeavingTheSceneEndsTheFollowing) {
    const auto guard = screens.addSpeaker("guard", 400, 300);
    const auto popUp = open({{"guard", "Wait here."}, {"guard", "I am back."}});
    screens.game.engine().removeEntity(guard);
    screens.frame();
    screens.frame();
    EXPECT_FALSE(popUp->following());
    EXPECT_DOUBLE_EQ(bubbleSkin(*popUp).x(), popUp->getWidth() / 2);
    EXPECT_EQ(log.count("warning", "The speaker \"guard\" has left the scene. PopUp will be centered."), 1u);
    screens.frame(DialogPopUp::tapDelayMs);
    tap(*popUp);
    EXPECT_EQ(shown(*popUp), "I am back.");
}

// A dialog closes itself, not the pop-up on top of it, and ends once.
TEST_F(DialogPopUpTest, ADialogUnderAnotherPopUpClosesItselfOnly) {
    testsupport::popup::registerSkins();
    std::vector<std::string> trace;
    screens.addSpeaker("guard", 400, 300);
    const auto popUp = open({{"guard", "Only line."}});
    auto other = std::make_shared<testsupport::popup::TracingPopUp>(trace, testsupport::popup::panelSkin, false);
    screens.popUps().add(other);
    screens.frame();
    popUp->closeDialog();
    popUp->closeDialog();
    EXPECT_EQ(ended, 1);
    ASSERT_NE(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(screens.popUps().currentPopUp()->popUp, other.get());
    EXPECT_EQ(trace, (std::vector<std::string>{std::string(testsupport::popup::panelSkin) + " init",
                                               std::string(testsupport::popup::panelSkin) + " open"}));
    EXPECT_EQ(popUp->skin->parent(), nullptr);
    EXPECT_NE(other->skin->parent(), nullptr);
    // The trace goes before the engine's entities do.
    screens.popUps().removePopUp(*other);
}

} // namespace
