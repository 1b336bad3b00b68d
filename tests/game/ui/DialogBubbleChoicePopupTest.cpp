#include "game/ui/DialogBubbleChoicePopup.h"

#include "game/dialog/DialogSequence.h"
#include "game/dialog/Replique.h"
#include "game/ui/DialogPopUp.h"
#include "game/ui/other/SliderBlock.h"
#include "platform/app/PointerTarget.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "quorvent/gui/buttons/TextButton.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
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
    static void press(const DialogBubbleChoicePopup& popUp, int index) {
        auto zone = Clip::mc(&entry(popUp, index), "zoneClick");
        MouseEvent down(MouseEvent::MOUSE_DOWN);
        zone->dispatchEvent(down);
        MouseEvent up(MouseEvent::MOUSE_UP);
        zone->dispatchEvent(up);
    }
    static platform::display::DisplayObject& sliderPart(const DialogBubbleChoicePopup& popUp, const char* name) {
        return *Clip::display(Clip::mc(popUp.skin.get(), "choiceSlider").get(), name);
    }

    testsupport::RecordingLog log;
    testsupport::GameScreens screens;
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
        const auto zone = Clip::mc(&entry(*popUp, i), "zoneClick");
        const auto box = zone->getBounds(*screens.stage);
        EXPECT_EQ(platform::app::PointerTarget::find(skin, {box.x + box.width / 2, box.y + box.height / 2}), zone.get())
            << i;
    }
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
