#include "game/ui/DialogBubbleChoicePopup.h"

#include "game/dialog/DialogSequence.h"
#include "game/dialog/Replique.h"
#include "game/ui/DialogPopUp.h"
#include "game/ui/other/SliderBlock.h"
#include "platform/app/PointerInput.h"
#include "platform/app/PointerTarget.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "quorvent/gui/buttons/TextButton.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/tools/assets/Clip.h"
#include "support/GameScreens.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::events::MouseEvent;
using quorvent::tools::assets::Clip;
using ui::DialogBubbleChoicePopup;

class DialogBubbleChoicePopupTest : public testing::Test {
protected:
    // Nothing loads: the pointer reaches the pop-ups.
    DialogBubbleChoicePopupTest() { screens.game.esm().progressSystem->showLoadingScreen(false); }

    // A question with the given answers; picking one records its text and whether the pop-up was still open.
    std::shared_ptr<DialogBubbleChoicePopup> ask(const std::vector<std::string>& answers) {
        auto popUp = std::make_shared<DialogBubbleChoicePopup>("Who goes there?");
        for (const auto& answer : answers) {
            popUp->addChoice(answer, [this, answer, popUp = popUp.get()] {
                picked.push_back(answer);
                stillShown.push_back(popUp->skin->parent() != nullptr);
            });
        }
        screens.popUps().add(popUp);
        return popUp;
    }
    // The entry's block as the slider lists it.
    static platform::display::MovieClip& entry(const DialogBubbleChoicePopup& popUp, int index) {
        return *popUp.slider()->getElement(index);
    }
    // A press and a release on the entry's zone, once the entries take them.
    void press(const DialogBubbleChoicePopup& popUp, int index) {
        screens.frame(DialogBubbleChoicePopup::answerDelayMs);
        auto zone = Clip::mc(&entry(popUp, index), "zoneClick");
        MouseEvent down(MouseEvent::MOUSE_DOWN);
        zone->dispatchEvent(down);
        MouseEvent up(MouseEvent::MOUSE_UP);
        zone->dispatchEvent(up);
    }
    // The middle of the entry's zone on the stage.
    platform::geom::Point middleOf(const DialogBubbleChoicePopup& popUp, int index) const {
        const auto box = Clip::mc(&entry(popUp, index), "zoneClick")->getBounds(*screens.stage);
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    static platform::display::DisplayObject& sliderPart(const DialogBubbleChoicePopup& popUp, const char* name) {
        return *Clip::display(Clip::mc(popUp.skin.get(), "choiceSlider").get(), name);
    }

    testsupport::RecordingLog log;
    testsupport::GameScreens screens;
    platform::app::PointerInput pointer{*screens.stage};
    std::vector<std::string> picked;
    std::vector<bool> stillShown;
};

TEST_F(DialogBubbleChoicePopupTest, EntriesAreListedInOrderTwoPixelsApart) {
    const auto popUp = ask({"A friend.", "The king.", "Nobody."});
    EXPECT_EQ(Clip::tf(popUp->skin.get(), "title")->text(), "Who goes there?");
    ASSERT_EQ(popUp->slider()->getElementsCount(), 3);
    double y = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(entry(*popUp, i).y(), y) << i;
        EXPECT_EQ(Clip::tf(&entry(*popUp, i), "title")->text(), popUp->buttons()[i]->get_text().value_or(""));
        y += entry(*popUp, i).height() + DialogBubbleChoicePopup::entrySpacing;
    }
    EXPECT_EQ(popUp->buttons()[1]->get_text(), "The king.");
    EXPECT_FALSE(sliderPart(*popUp, "cursor").visible());
}

// The pointer finds each entry's press zone in the pop-up, under the slider's window.
TEST_F(DialogBubbleChoicePopupTest, ThePointerReachesEachEntry) {
    const auto popUp = ask({"A friend.", "The king."});
    auto& skin = *popUp->skin;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(platform::app::PointerTarget::find(skin, middleOf(*popUp, i)),
                  Clip::mc(&entry(*popUp, i), "zoneClick").get())
            << i;
    }
}

// A player taps through the guard's line low on the screen, where the answers then show: neither the tap that
// ends the line nor one right after it picks an answer, nor a press made before the answers took the pointer,
// nor one made elsewhere, when released on an answer. A press and a release on an answer pick it.
TEST_F(DialogBubbleChoicePopupTest, OnlyAPressAndAReleaseOnAnAnswerOnceThePanelHasShownPickIt) {
    screens.addSpeaker("guard", 400, 300);
    auto lines = std::make_shared<dialog::DialogSequence::Repliques>();
    lines->push_back(std::make_shared<dialog::Replique>("guard", "Answer me."));
    std::shared_ptr<DialogBubbleChoicePopup> popUp;
    screens.popUps().add(std::make_shared<ui::DialogPopUp>(std::make_shared<dialog::DialogSequence>(lines), [&] {
        popUp = ask({"A friend.", "The king."});
    }));
    screens.frame(ui::DialogPopUp::tapDelayMs);
    // Where the first answer shows: the slider's window 34 pixels down the panel, the answers 34 high.
    const platform::geom::Point low{300, 600 - DialogBubbleChoicePopup::height + 34 + 17};
    pointer.press(low.x, low.y);
    pointer.release(low.x, low.y);
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(screens.popUps().currentPopUp()->popUp, popUp.get());
    EXPECT_EQ(middleOf(*popUp, 0).y, low.y);
    screens.frame(200);
    pointer.press(low.x, low.y);
    pointer.release(low.x, low.y);
    pointer.press(low.x, low.y);
    screens.frame(DialogBubbleChoicePopup::answerDelayMs);
    ASSERT_TRUE(popUp->takesAnswers());
    pointer.release(low.x, low.y);
    const auto title = Clip::tf(popUp->skin.get(), "title")->getBounds(*screens.stage);
    pointer.press(title.x + 10, title.y + 10);
    pointer.move(low.x, low.y);
    pointer.release(low.x, low.y);
    pointer.press(low.x, low.y);
    pointer.move(middleOf(*popUp, 1).x, middleOf(*popUp, 1).y);
    pointer.release(middleOf(*popUp, 1).x, middleOf(*popUp, 1).y);
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(screens.popUps().currentPopUp()->popUp, popUp.get());

    const auto second = middleOf(*popUp, 1);
    pointer.press(second.x, second.y);
    pointer.release(second.x, second.y);
    EXPECT_EQ(picked, std::vector<std::string>{"The king."});
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(log.problems(), "");
}

// The answers look disabled until they take the pointer; then the one under the pointer shows the hover look of
// the game's buttons, and no other.
TEST_F(DialogBubbleChoicePopupTest, TheAnswerUnderThePointerShowsTheHoverLook) {
    using quorvent::gui::buttons::ButtonBase;
    const auto popUp = ask({"A friend.", "The king."});
    const auto frames = [&] {
        return std::vector<int>{entry(*popUp, 0).currentFrame(), entry(*popUp, 1).currentFrame()};
    };
    pointer.move(middleOf(*popUp, 0).x, middleOf(*popUp, 0).y);
    EXPECT_EQ(frames(), (std::vector<int>{ButtonBase::standard_disable, ButtonBase::standard_disable}));
    pointer.move(400, 100);
    screens.frame(DialogBubbleChoicePopup::answerDelayMs);
    EXPECT_EQ(frames(), (std::vector<int>{ButtonBase::standard, ButtonBase::standard}));
    pointer.move(middleOf(*popUp, 0).x, middleOf(*popUp, 0).y);
    EXPECT_EQ(frames(), (std::vector<int>{ButtonBase::standard_rollover, ButtonBase::standard}));
    pointer.move(middleOf(*popUp, 1).x, middleOf(*popUp, 1).y);
    EXPECT_EQ(frames(), (std::vector<int>{ButtonBase::standard, ButtonBase::standard_rollover}));
    pointer.move(400, 100);
    EXPECT_EQ(frames(), (std::vector<int>{ButtonBase::standard, ButtonBase::standard}));
    EXPECT_TRUE(picked.empty());
}

// Picking an entry closes the pop-up first, then runs that entry's callback and no other.
TEST_F(DialogBubbleChoicePopupTest, PickingAnEntryClosesThenRunsItsCallbackOnly) {
    const auto popUp = ask({"A friend.", "The king.", "Nobody."});
    press(*popUp, 1);
    EXPECT_EQ(picked, (std::vector<std::string>{"The king."}));
    EXPECT_EQ(stillShown, (std::vector<bool>{false}));
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
    EXPECT_TRUE(popUp->buttons().empty());
    EXPECT_EQ(popUp->slider(), nullptr);
    screens.frame();
    EXPECT_EQ(log.problems(), "");
}

TEST_F(DialogBubbleChoicePopupTest, AnEntryWithoutCallbackOnlyCloses) {
    auto popUp = std::make_shared<DialogBubbleChoicePopup>("Sure?");
    popUp->addChoice("Yes", nullptr);
    screens.popUps().add(popUp);
    press(*popUp, 0);
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
}

TEST_F(DialogBubbleChoicePopupTest, WithoutEntriesItStaysOpen) {
    const auto popUp = ask({});
    screens.frame();
    screens.frame();
    ASSERT_NE(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(screens.popUps().currentPopUp()->popUp, popUp.get());
    EXPECT_EQ(popUp->slider()->getElementsCount(), 0);
}

// More entries than the window holds: the cursor shows and the list scrolls.
TEST_F(DialogBubbleChoicePopupTest, ALongListScrolls) {
    const auto popUp = ask({"One", "Two", "Three", "Four", "Five", "Six"});
    EXPECT_TRUE(sliderPart(*popUp, "cursor").visible());
    EXPECT_LT(popUp->slider()->minContainerY(), 0);
    MouseEvent wheel(MouseEvent::MOUSE_WHEEL);
    wheel.delta = -1;
    Clip::mc(popUp->skin.get(), "choiceSlider")->dispatchEvent(wheel);
    EXPECT_LT(sliderPart(*popUp, "container").y(), 0);
}

// Bottom-left in the pop-up layer, its top edge 200 pixels above the layer's bottom, whatever its art's height.
TEST_F(DialogBubbleChoicePopupTest, ItStandsOnTheBottomOfTheLayer) {
    auto popUp = std::make_shared<DialogBubbleChoicePopup>("Taller?");
    auto tall = std::make_shared<platform::display::Shape>();
    tall->graphics().beginFill(0x000000);
    tall->graphics().drawRect(0, 0, 10, 320);
    tall->graphics().endFill();
    popUp->skin->addChild(tall);
    screens.popUps().add(popUp);
    EXPECT_DOUBLE_EQ(popUp->skin->height(), 320);
    EXPECT_DOUBLE_EQ(popUp->skin->x(), 0);
    EXPECT_DOUBLE_EQ(popUp->skin->y(), 600 - DialogBubbleChoicePopup::height);
}

// A choice picked while a dialog has opened over it closes itself, not the dialog on top.
TEST_F(DialogBubbleChoicePopupTest, AChoiceUnderADialogClosesItselfOnly) {
    screens.addSpeaker("guard", 400, 300);
    const auto popUp = ask({"Yes", "No"});
    auto lines = std::make_shared<dialog::DialogSequence::Repliques>();
    lines->push_back(std::make_shared<dialog::Replique>("guard", "Answer me."));
    int ended = 0;
    auto dialogPopUp =
        std::make_shared<ui::DialogPopUp>(std::make_shared<dialog::DialogSequence>(lines), [&ended] { ++ended; });
    screens.popUps().add(dialogPopUp);
    press(*popUp, 0);
    EXPECT_EQ(picked, (std::vector<std::string>{"Yes"}));
    EXPECT_EQ(stillShown, (std::vector<bool>{false}));
    ASSERT_NE(screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(screens.popUps().currentPopUp()->popUp, dialogPopUp.get());
    EXPECT_NE(dialogPopUp->skin->parent(), nullptr);
    screens.frame(ui::DialogPopUp::tapDelayMs);
    MouseEvent click(MouseEvent::CLICK);
    dialogPopUp->skin->dispatchEvent(click);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(screens.popUps().currentPopUp(), nullptr);
}

} // namespace
