/*
 * Tests a scrolling list built over a plain clip whose parts the slider finds by name: bar,
 * container, window, cursor and message field. The fixture assembles that clip and make() puts a
 * slider with equal elements on it. Tests send wheel and mouse events to the clip, the cursor and
 * the stage, then compare the cursor's place with the container's. The two are tied by a linear
 * mapping: as the cursor goes down its travel, the list goes up by what does not fit in the
 * window. The clip belongs to the fixture and outlives the sliders.
 */
#include "game/ui/other/SliderBlock.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "support/ScopedStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::display::MovieClip;
using platform::events::MouseEvent;
using ui::other::SliderBlock;

// The filled rectangle is what gives the shape its width and height. It is drawn from 0 and the
// shape itself is moved, so y() tells where it stands.
std::shared_ptr<platform::display::Shape> box(const std::string& name, double y, double width, double height) {
    auto shape = std::make_shared<platform::display::Shape>();
    shape->setName(name);
    shape->graphics().beginFill(0x808080);
    shape->graphics().drawRect(0, 0, width, height);
    shape->graphics().endFill();
    shape->setY(y);
    return shape;
}

// At the default height and the gap of 2 used by make(), elements start 32 apart, so n of them are
// 32n - 2 high.
std::shared_ptr<MovieClip> element(double height = 30) {
    auto clip = std::make_shared<MovieClip>();
    clip->graphics().beginFill(0x3050D0);
    clip->graphics().drawRect(0, 0, 100, height);
    clip->graphics().endFill();
    return clip;
}

// A window 50 high over the list; the cursor, 20 high, runs from y = 10 to the bar's bottom at 110, so
// its travel is 10 to 90.
class SliderBlockTest : public testing::Test {
protected:
    SliderBlockTest() {
        clip->addChild(box("barScroll", 10, 6, 100));
        clip->addChild(std::make_shared<MovieClip>());
        // Index 1 is the clip added just above, after the bar; adding a part before it would give
        // the name to the wrong child.
        clip->getChildAt(1)->setName("container");
        clip->addChild(box("maskReference", 0, 100, 50));
        clip->addChild(box("cursor", 10, 10, 20));
        auto infos = std::make_shared<platform::text::TextField>();
        infos->setName("infos");
        clip->addChild(infos);
    }

    // No mask size is passed, as the clip has its "maskReference". One element (30) fits the
    // window of 50; three (94) do not.
    std::unique_ptr<SliderBlock> make(int elements, bool autoHide = true) {
        std::vector<SliderBlock::ClipPtr> list;
        for (int i = 0; i < elements; ++i) {
            list.push_back(element());
        }
        return std::make_unique<SliderBlock>(clip, std::move(list), autoHide, 2, std::nullopt);
    }
    // The child is dereferenced unchecked, so the name must be one the clip has.
    [[nodiscard]] platform::display::DisplayObject& child(const std::string& name) const {
        return *clip->getChildByName(name);
    }
    [[nodiscard]] double cursorY() const { return child("cursor").y(); }
    [[nodiscard]] double listY() const { return child("container").y(); }
    // Sent to the clip itself, which is where the slider listens for the wheel.
    void wheel(int delta) {
        MouseEvent event(MouseEvent::MOUSE_WHEEL);
        event.delta = delta;
        clip->dispatchEvent(event);
    }

    // Initialised before the constructor's body fills it. Tests that make several sliders reuse
    // it, with the state the one before left.
    std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>();
};

TEST_F(SliderBlockTest, ElementsAreStackedInOrderWithTheGap) {
    auto slider = make(3);
    auto first = slider->getElement(0);
    // Inserting at 0 moves the rest down: the new element is 10 high, so the next starts at 10 + 2
    // = 12, then 12 + 32 = 44 and 76.
    slider->addElementAt(element(10), 0);
    std::vector<double> places;
    for (int i = 0; i < slider->getElementsCount(); ++i) {
        places.push_back(slider->getElement(i)->y());
    }
    EXPECT_EQ(places, (std::vector<double>{0, 12, 44, 76}));
    EXPECT_EQ(slider->getElement(1), first);
    // Four elements make 3 the last index; one past it and a negative one both give null.
    EXPECT_EQ(slider->getElement(4), nullptr);
    EXPECT_EQ(slider->getElement(-1), nullptr);
}

TEST_F(SliderBlockTest, AListThatFitsDoesNotScroll) {
    for (const bool autoHide : {true, false}) {
        // The round with autoHide leaves both parts hidden on the shared clip, so they are shown
        // again before the next slider is made.
        child("cursor").setVisible(true);
        child("barScroll").setVisible(true);
        auto slider = make(1, autoHide);
        EXPECT_EQ(child("cursor").visible(), !autoHide);
        EXPECT_EQ(child("barScroll").visible(), !autoHide);
        // With nothing to scroll the wheel is not listened to at all, whether or not the bar is
        // hidden.
        EXPECT_FALSE(clip->hasEventListener(MouseEvent::MOUSE_WHEEL));
        EXPECT_DOUBLE_EQ(slider->minContainerY(), 0);
        EXPECT_DOUBLE_EQ(slider->maxContainerY(), 0);
        wheel(-1);
        EXPECT_DOUBLE_EQ(cursorY(), 10);
        EXPECT_DOUBLE_EQ(listY(), 0);
    }
}

// Three elements make a list 94 high in a window of 50: the cursor's top shows the list's top, its bottom
// the list's end.
TEST_F(SliderBlockTest, TheCursorsTravelCoversTheList) {
    auto slider = make(3);
    EXPECT_TRUE(child("cursor").visible());
    // The lowest place of the list is window less list, 50 - 94 = -44. The cursor's 80 pixels of
    // travel map onto it: at 50 it has gone 40 of 80, half way, which is -22.
    EXPECT_DOUBLE_EQ(slider->minContainerY(), -44);
    EXPECT_DOUBLE_EQ(slider->cursorToValue(10), 0);
    EXPECT_DOUBLE_EQ(slider->cursorToValue(90), -44);
    EXPECT_DOUBLE_EQ(slider->cursorToValue(50), -22);
    EXPECT_DOUBLE_EQ(slider->valueToCursor(-22), 50);
    slider->goToEnd();
    EXPECT_DOUBLE_EQ(listY(), -44);
    EXPECT_DOUBLE_EQ(cursorY(), 90);
    // Emptying the list also brings the container and the cursor back to their start; otherwise a
    // new list would begin scrolled.
    slider->cleanElements();
    EXPECT_DOUBLE_EQ(listY(), 0);
    EXPECT_DOUBLE_EQ(cursorY(), 10);
    EXPECT_EQ(slider->getElementsCount(), 0);
}

// Each wheel event moves the cursor 15 pixels, down for a delta of 0 or less, and stops at both ends.
TEST_F(SliderBlockTest, TheWheelMovesTheCursorInStepsWithinItsTravel) {
    auto slider = make(3);
    // Only the sign of the delta counts: -120 moves the cursor from 40 to 55, the same step as -1.
    // At the ends the step is cut short, 85 to 90 and 15 to 10, and further events change nothing.
    // The list follows: the cursor at 25 puts it at -15 / 80 * 44 = -8.25.
    const struct {
        int delta;
        double cursor;
    } steps[] = {{-3, 25}, {0, 40}, {-120, 55}, {-1, 70}, {-1, 85}, {-1, 90}, {-1, 90},
                 {5, 75},  {1, 60}, {1, 45},    {1, 30},  {1, 15},  {1, 10},  {1, 10}};
    for (const auto& step : steps) {
        wheel(step.delta);
        EXPECT_DOUBLE_EQ(cursorY(), step.cursor) << step.delta;
        EXPECT_DOUBLE_EQ(listY(), slider->cursorToValue(step.cursor));
    }
}

TEST_F(SliderBlockTest, DraggingTheCursorScrollsTheListAndStopsAtTheEnds) {
    // The press is sent to the cursor, but moves and release go to the stage, so that a drag goes
    // on when the pointer leaves the cursor.
    testsupport::ScopedStage stage(800, 600);
    auto slider = make(3);
    stage->addChild(clip);
    MouseEvent down(MouseEvent::MOUSE_DOWN);
    down.stageY = 100;
    child("cursor").dispatchEvent(down);
    EXPECT_TRUE(slider->isDragging());
    // The press at 100 with the cursor at 10 fixes a distance of 90, kept for the whole drag: 140
    // gives 50 and 130 gives 40. 60 would give -30 and stops at 10; 400 would give 310 and stops
    // at 90. Overrunning an end does not shift the distance, as 130 after 60 shows.
    const struct {
        double stageY;
        double cursor;
    } moves[] = {{140, 50}, {100, 10}, {60, 10}, {130, 40}, {400, 90}};
    for (const auto& move : moves) {
        MouseEvent event(MouseEvent::MOUSE_MOVE);
        event.stageY = move.stageY;
        stage->dispatchEvent(event);
        EXPECT_DOUBLE_EQ(cursorY(), move.cursor) << move.stageY;
        EXPECT_DOUBLE_EQ(listY(), slider->cursorToValue(move.cursor));
    }
    MouseEvent up(MouseEvent::MOUSE_UP);
    stage->dispatchEvent(up);
    EXPECT_FALSE(slider->isDragging());
    // Had the drag gone on, this move would bring the cursor back to 10.
    MouseEvent later(MouseEvent::MOUSE_MOVE);
    later.stageY = 100;
    stage->dispatchEvent(later);
    EXPECT_DOUBLE_EQ(cursorY(), 90);
    // The cursor takes presses again.
    child("cursor").dispatchEvent(down);
    EXPECT_TRUE(slider->isDragging());
    // Ends the second drag before the slider and the stage go.
    stage->dispatchEvent(up);
}

// A list no taller than the window cannot be dragged.
TEST_F(SliderBlockTest, AShortListIsNotDragged) {
    testsupport::ScopedStage stage(800, 600);
    // autoHide is off, so the cursor stays visible and the press is refused for the list's height
    // alone.
    auto slider = make(1, false);
    stage->addChild(clip);
    MouseEvent down(MouseEvent::MOUSE_DOWN);
    child("cursor").dispatchEvent(down);
    EXPECT_FALSE(slider->isDragging());
}

// Without a window of its own the clip gets a mask of the given size inside its list.
TEST_F(SliderBlockTest, AMaskIsMadeWhenTheClipHasNone) {
    clip->removeChild(clip->getChildByName("maskReference").get());
    std::vector<SliderBlock::ClipPtr> list{element(), element()};
    // Two elements make a list 62 high; the mask of 40 takes the place of the window, so the
    // lowest place is 40 - 62 = -22.
    SliderBlock slider(clip, list, true, 2, platform::geom::Point{100, 40});
    auto& container = dynamic_cast<platform::display::DisplayObjectContainer&>(child("container"));
    ASSERT_NE(container.mask(), nullptr);
    EXPECT_EQ(container.mask()->parent(), &container);
    EXPECT_DOUBLE_EQ(container.mask()->height(), 40);
    EXPECT_DOUBLE_EQ(slider.minContainerY(), -22);
}

TEST_F(SliderBlockTest, TheMessageAndTheWaitingMarkAreShownOnDemand) {
    auto slider = make(0);
    auto& infos = dynamic_cast<platform::text::TextField&>(child("infos"));
    EXPECT_FALSE(infos.visible());
    slider->setInfos("Nothing yet");
    EXPECT_TRUE(infos.visible());
    EXPECT_EQ(infos.text(), "Nothing yet");
    // No message and an empty message differ: the first shows the default text "empty", the second
    // hides the field.
    slider->setInfos(std::nullopt);
    EXPECT_EQ(infos.text(), "empty");
    slider->setInfos("");
    EXPECT_FALSE(infos.visible());
    // No waiting mark in this clip: nothing happens.
    slider->showWaitAnim(true);
}

// Once deleted, or gone, the slider hears nothing more of the clip, the cursor or the stage.
TEST_F(SliderBlockTest, NoListenerOutlivesTheSlider) {
    testsupport::ScopedStage stage(800, 600);
    stage->addChild(clip);
    {
        auto slider = make(3);
        // Leaving the stage and coming back while the slider lives checks that whatever it listens
        // to after the return is dropped as well.
        stage->removeChild(clip.get());
        stage->addChild(clip);
        // Deleted explicitly here, while the object lives on to the end of the block; its
        // destructor then runs on a slider already deleted.
        slider->deleteSlider();
        wheel(-1);
        EXPECT_DOUBLE_EQ(cursorY(), 10);
    }
    {
        // This time only the destructor does the cleaning up.
        auto slider = make(3);
        stage->removeChild(clip.get());
        stage->addChild(clip);
    }
    EXPECT_FALSE(clip->hasEventListener(MouseEvent::MOUSE_WHEEL));
    EXPECT_FALSE(child("cursor").hasEventListener(MouseEvent::MOUSE_DOWN));
    EXPECT_FALSE(stage->hasEventListener(MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(stage->hasEventListener(MouseEvent::MOUSE_UP));
}

} // namespace
