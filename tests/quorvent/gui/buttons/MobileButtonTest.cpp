/*
 * Checks a button that is driven by the events of its click zone. It waits for a mouse-down, then
 * swaps that listener for mouse-up and roll-out, and after a release waits for the next press
 * while still watching for the pointer to leave. The first tests dispatch events straight at the
 * zone and check which listeners remain; the later ones put the skin on a stage and move a
 * simulated pointer, which brings in hit testing, covers and the hover look. The zone outlives the
 * button, so deleting or destroying the button must take its listeners away.
 */
#include "quorvent/gui/buttons/MobileButton.h"

#include "platform/MainLoop.h"
#include "platform/app/PointerInput.h"
#include "platform/app/ScriptedInput.h"
#include "platform/app/StageRunner.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "support/ButtonSkins.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::gui::buttons {
namespace {

using platform::events::MouseEvent;
using testsupport::buttons::makeSkin;
using testsupport::buttons::makeZone;

class MobileButtonTest : public ::testing::Test {
protected:
    // onOver is left out, so calls has no entry for it and an empty list says nothing about that
    // callback.
    void listen(ButtonBase& b) {
        b.onPress([this] { calls.push_back("press"); });
        b.onOut([this] { calls.push_back("out"); });
        b.onSelect([this] { calls.push_back("select"); });
        b.onUnselect([this] { calls.push_back("unselect"); });
    }

    void send(std::string_view type) {
        MouseEvent event(type, type != MouseEvent::ROLL_OUT);
        // Goes straight to the zone, with no stage or hit test. An event that nothing listens for
        // changes nothing, and some tests send one to show just that.
        zone->dispatchEvent(event);
    }

    std::vector<std::string> listenedTypes() const {
        std::vector<std::string> types;
        // The result follows this fixed order, not the order of registration, so expected lists
        // must name mouseDown before mouseUp before rollOut. Other event types are not reported.
        for (auto type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::ROLL_OUT}) {
            if (zone->hasEventListener(type)) {
                types.emplace_back(type);
            }
        }
        return types;
    }

    std::shared_ptr<platform::display::MovieClip> skin = makeSkin();
    std::shared_ptr<platform::display::MovieClip> zone = makeZone();
    std::vector<std::string> calls;
};

using Types = std::vector<std::string>;

TEST_F(MobileButtonTest, ListensForAPressThenForItsEnd) {
    MobileButton button(skin, zone, {.buttonMode = true});
    listen(button);
    EXPECT_EQ(listenedTypes(), Types{"mouseDown"});
    send(MouseEvent::MOUSE_DOWN);
    // The mouse-down listener is gone during a press, so a second mouse-down cannot start another
    // one.
    EXPECT_EQ(listenedTypes(), (Types{"mouseUp", "rollOut"}));
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard_press);
    send(MouseEvent::MOUSE_UP);
    // Released, it shows its hover look until the pointer leaves.
    EXPECT_EQ(listenedTypes(), (Types{"mouseDown", "rollOut"}));
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard_rollover);
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "select"}));
    send(MouseEvent::ROLL_OUT);
    EXPECT_EQ(listenedTypes(), Types{"mouseDown"});
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "select"}));
}

TEST_F(MobileButtonTest, SlidingOffThePressedZoneCallsNothing) {
    MobileButton button(skin, zone, {.canBeSelected = true, .buttonMode = true});
    listen(button);
    send(MouseEvent::MOUSE_DOWN);
    calls.clear();
    send(MouseEvent::ROLL_OUT);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(listenedTypes(), Types{"mouseDown"});
}

// Where a press that ends by sliding off or by a release leaves the skin.
struct Ending {
    const char* name;
    bool canBeSelected;
    bool startSelected;
    bool inverted;
    bool frozen;
    std::string_view end;
    int frame;
    std::vector<std::string> calls;
};

class MobileButtonEnding : public MobileButtonTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(MobileButtonEnding, ShowsTheButtonsOwnFrames) {
    const Ending& c = GetParam();
    MobileButton button(skin, zone, {.canBeSelected = c.canBeSelected, .buttonMode = true});
    listen(button);
    if (c.inverted) {
        // Inverting alone does not redraw. The setSelected() below does, even with false, which
        // puts an inverted unselected button on frame 5 before it may be frozen there.
        button.invertStandardAndSelectedFrames();
    }
    button.setSelected(c.startSelected);
    if (c.frozen) {
        button.freeze();
    }
    send(MouseEvent::MOUSE_DOWN);
    calls.clear();
    send(c.end);
    EXPECT_EQ(skin->currentFrame(), c.frame);
    EXPECT_EQ(calls, c.calls);
    // A frozen button keeps its selection. Otherwise the selection flips only when a selectable
    // button is released: releaseSelected gives true != (true && true), which is false, while
    // rollOutSelected gives true != false and stays selected.
    EXPECT_EQ(button.isSelected(),
              c.frozen ? c.startSelected : c.startSelected != (c.end == MouseEvent::MOUSE_UP && c.canBeSelected));
}

using Calls = std::vector<std::string>;

// In the frozen rows the press changed nothing either, so the frame is the one set before the
// freeze: 1 when plain, 5 when selected, and 5 when unselected but inverted. Inverted and selected
// cancel out, which is why rollOutInvertedSelected ends on frame 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MobileButtonEnding,
    ::testing::Values(Ending{"rollOut", false, false, false, false, MouseEvent::ROLL_OUT, 1, Calls{}},
                      Ending{"rollOutSelected", true, true, false, false, MouseEvent::ROLL_OUT, 5, Calls{}},
                      Ending{"rollOutInverted", false, false, true, false, MouseEvent::ROLL_OUT, 5, Calls{}},
                      Ending{"rollOutInvertedSelected", true, true, true, false, MouseEvent::ROLL_OUT, 1, Calls{}},
                      Ending{"releaseInverted", false, false, true, false, MouseEvent::MOUSE_UP, 6, Calls{"select"}},
                      Ending{"releaseSelected", true, true, false, false, MouseEvent::MOUSE_UP, 2, Calls{"unselect"}},
                      Ending{"frozenRelease", true, false, false, true, MouseEvent::MOUSE_UP, 1, Calls{}},
                      Ending{"frozenReleaseSelected", true, true, false, true, MouseEvent::MOUSE_UP, 5, Calls{}},
                      Ending{"frozenReleaseInverted", false, false, true, true, MouseEvent::MOUSE_UP, 5, Calls{}}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(MobileButtonTest, ADisabledButtonListensToNothingUntilEnabled) {
    MobileButton button(skin, zone, {.buttonMode = true});
    listen(button);
    send(MouseEvent::MOUSE_DOWN);
    // Disabling in the middle of a press drops the press as well: the release that follows selects
    // nothing, and once enabled the button waits for a new mouse-down.
    button.setEnabled(false);
    EXPECT_TRUE(listenedTypes().empty());
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard_disable);
    send(MouseEvent::MOUSE_UP);
    send(MouseEvent::MOUSE_DOWN);
    EXPECT_EQ(calls, Calls{"press"});
    button.setEnabled(true);
    EXPECT_EQ(listenedTypes(), Types{"mouseDown"});
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
}

TEST_F(MobileButtonTest, ResetEndsAPressAndListensForTheNext) {
    MobileButton button(skin, zone, {.buttonMode = true});
    send(MouseEvent::MOUSE_DOWN);
    // Without the switch back to mouseDown the button would go on waiting for the end of a press
    // that was cancelled.
    button.reset();
    EXPECT_EQ(listenedTypes(), Types{"mouseDown"});
}

TEST_F(MobileButtonTest, TheZoneKeepsNoListenerOfADeletedOrDestroyedButton) {
    {
        MobileButton button(skin, zone, {.buttonMode = true});
        send(MouseEvent::MOUSE_DOWN);
        button.deleteButton();
        EXPECT_TRUE(listenedTypes().empty());
    }
    {
        MobileButton button(skin, zone, {.buttonMode = true});
        // The button is destroyed while it waits for the end of a press, so its destruction has to
        // remove both the mouse-up and the roll-out listener.
        send(MouseEvent::MOUSE_DOWN);
    }
    EXPECT_TRUE(listenedTypes().empty());
    // A listener left behind would now call into a destroyed button.
    send(MouseEvent::MOUSE_UP);
}

TEST_F(MobileButtonTest, ACallbackMayDeleteTheButton) {
    auto button = std::make_unique<MobileButton>(skin, zone, ButtonOptions{.buttonMode = true});
    // This is the reset() of unique_ptr, which destroys the button in the middle of its own
    // release handling. After the callback the button must not touch its members or put back the
    // listeners that a release normally sets.
    button->onSelect([&] { button.reset(); });
    send(MouseEvent::MOUSE_DOWN);
    send(MouseEvent::MOUSE_UP);
    EXPECT_EQ(button, nullptr);
    EXPECT_TRUE(listenedTypes().empty());
}

// The skin at (100, 50) on a stage, its zone (120 × 40) a child of the skin.
class MobileButtonOnStage : public MobileButtonTest {
protected:
    // The point (150, 70) used below is (50, 20) in the zone, and (400, 300) lies outside it. The
    // skin does not take the pointer itself, so the hit goes to the zone.
    MobileButtonOnStage() {
        skin->addChild(zone);
        skin->setX(100);
        skin->setY(50);
        stage->addChild(skin);
    }

    // The order of these members matters: the stage is built from the loop and the pointer from
    // the stage, and they are destroyed the other way round.
    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
    platform::app::PointerInput pointer{*stage};
};

TEST_F(MobileButtonOnStage, AClickOnTheZoneReachesTheButton) {
    MobileButton button(skin, zone, {.canBeSelected = true, .buttonMode = true});
    listen(button);
    pointer.press(150, 70);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard_press);
    pointer.release(150, 70);
    EXPECT_EQ(calls, (Calls{"press", "select"}));
    EXPECT_TRUE(button.isSelected());
    EXPECT_EQ(skin->currentFrame(), ButtonBase::selected_rollover);
    EXPECT_EQ(pointer.cursor(), platform::app::PointerInput::Cursor::hand);
}

TEST_F(MobileButtonOnStage, APressDraggedOffTheZoneIsNoClick) {
    MobileButton button(skin, zone, {.buttonMode = true});
    listen(button);
    pointer.press(150, 70);
    // Leaving the zone already ends the press, so the release outside finds nothing to finish.
    pointer.move(400, 300);
    pointer.release(400, 300);
    EXPECT_EQ(calls, Calls{"press"});
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
}

// The hover look of a release lasts while the pointer stays on the zone, also when something comes over it.
TEST_F(MobileButtonOnStage, TheHoverLookOfAReleaseEndsWhenThePointerLeavesTheZone) {
    MobileButton button(skin, zone, {.canBeSelected = true, .buttonMode = true});
    pointer.press(150, 70);
    pointer.release(150, 70);
    pointer.move(160, 75);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::selected_rollover);
    pointer.move(400, 300);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::selected);
    // A cover put over the zone, and taken away once the pointer went elsewhere.
    pointer.press(150, 70);
    // This second click unselects the button again, so the last frame checked is the standard one,
    // not the selected one.
    pointer.release(150, 70);
    auto cover = std::make_shared<platform::display::Sprite>();
    cover->graphics().beginFill(0x000000);
    cover->graphics().drawRect(0, 0, 800, 600);
    stage->addChild(cover);
    // The pointer has not moved since the release, so it has to look again at what lies under it
    // now that the stage has changed.
    pointer.refresh();
    pointer.move(400, 300);
    stage->removeChild(cover.get());
    pointer.refresh();
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
}

// The pointer over the zone shows the hover look of the button's state, calling nothing; a frozen or disabled
// button keeps its look.
TEST_F(MobileButtonOnStage, ThePointerOverTheZoneShowsTheHoverLook) {
    MobileButton button(skin, zone, {.canBeSelected = true, .buttonMode = true});
    listen(button);
    pointer.move(150, 70);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard_rollover);
    pointer.move(400, 300);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
    button.setSelected(true);
    pointer.move(150, 70);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::selected_rollover);
    pointer.move(400, 300);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::selected);
    button.freeze();
    pointer.move(150, 70);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::selected);
    // The pointer leaves the zone before the button is unfrozen and disabled, so the next move
    // enters the zone anew while the button is disabled.
    pointer.move(400, 300);
    button.unfreeze();
    button.setEnabled(false);
    pointer.move(150, 70);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::selected_disable);
    EXPECT_TRUE(calls.empty());
}

// Enabled under a pointer that came over its zone while it was disabled, a button shows its hover look at
// once, as if the pointer had just come; the look ends when the pointer leaves. Under a cover it does not.
TEST_F(MobileButtonOnStage, AButtonEnabledUnderThePointerShowsItsHoverLook) {
    MobileButton button(skin, zone, {.buttonMode = true});
    listen(button);
    button.setEnabled(false);
    pointer.move(150, 70);
    button.setEnabled(true);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard_rollover);
    pointer.move(400, 300);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
    button.setEnabled(false);
    pointer.move(150, 70);
    auto cover = std::make_shared<platform::display::Sprite>();
    cover->graphics().beginFill(0x000000);
    cover->graphics().drawRect(0, 0, 800, 600);
    stage->addChild(cover);
    // No refresh() follows the new cover, so enabling must itself notice that the zone is no
    // longer on top under the pointer.
    button.setEnabled(true);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MobileButtonOnStage, AHeadlessRunClicksTheButtonFromItsScript) {
    testsupport::ScopedVirtualClock clock;
    MobileButton button(skin, zone, {.canBeSelected = true, .buttonMode = true});
    listen(button);
    std::vector<std::string> errors;
    platform::app::StageRunner runner{*stage, loop};
    runner.setScript(platform::app::ScriptedInput::parse(
        "1f pointer_move 150 70\n2f pointer_down 150 70\n3f pointer_up 150 70\n", "clicks", errors));
    ASSERT_TRUE(errors.empty());
    // Four frames go one past the last script step, which is marked 3f, so the release has been
    // played when the callbacks are checked.
    runner.run(4);
    EXPECT_EQ(calls, (Calls{"press", "select"}));
    EXPECT_TRUE(button.isSelected());
}

} // namespace
} // namespace quorvent::gui::buttons
