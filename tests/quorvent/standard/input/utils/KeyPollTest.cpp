/*
 * Checks a table of 256 key states that is fed by events from a display object. Keys are pressed
 * through the stage, the poll hears the resulting events, and the tests read back which codes are
 * down and which modifiers are set. Key states and modifiers are kept apart: a change of focus
 * clears the first and leaves the second. The last tests destroy the poll and its display object
 * in either order.
 */
#include "quorvent/standard/input/utils/KeyPoll.h"

#include "platform/MainLoop.h"
#include "platform/app/KeyInput.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/ui/Keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::events::KeyboardEvent;
using platform::ui::Keyboard;
using quorvent::standard::input::utils::KeyPoll;

namespace {

// A poll listening to a stage that keys are pressed on as the window would.
class KeyPollTest : public testing::Test {
protected:
    void SetUp() override { poll.setListener(&stage); }

    // Members are destroyed in reverse order, so the poll goes first, while the stage it listens
    // to still exists.
    platform::MainLoop loop;
    platform::display::Stage stage{loop};
    platform::app::KeyInput keys{stage};
    KeyPoll poll;
};

using Codes = std::vector<std::int32_t>;

// Sets the modifier flags by hand, so they can disagree with the keys held.
KeyboardEvent keyEvent(std::string_view type, std::uint32_t code, bool shift, bool ctrl, bool alt) {
    KeyboardEvent event(type, code);
    event.shiftKey = shift;
    event.ctrlKey = ctrl;
    event.altKey = alt;
    return event;
}

} // namespace

TEST_F(KeyPollTest, KeysAreDownFromTheirPressToTheirRelease) {
    EXPECT_TRUE(poll.hasListener());
    EXPECT_TRUE(poll.getKeysDown().empty());
    keys.press(Keyboard::D);
    keys.press(Keyboard::A);
    EXPECT_TRUE(poll.isDown(68));
    EXPECT_FALSE(poll.isUp(68));
    // Sorted by code, not by time of press: D (68) went down before A (65).
    EXPECT_EQ(poll.getKeysDown(), (Codes{65, 68}));
    keys.release(Keyboard::D);
    EXPECT_TRUE(poll.isUp(68));
    EXPECT_EQ(poll.getKeysDown(), (Codes{65}));
}

TEST_F(KeyPollTest, EveryCodeOfTheTableIsFoundOnItsOwnAndAmongAll) {
    Codes all;
    for (std::uint32_t code = 0; code < 256; ++code) {
        keys.press(code);
        EXPECT_EQ(poll.getKeysDown(), (Codes{static_cast<std::int32_t>(code)})) << code;
        keys.release(code);
        all.push_back(static_cast<std::int32_t>(code));
    }
    // Presses 255 first and 0 last; the test comes before the decrement, so the unsigned counter
    // ends the loop at 0 without another pass.
    for (std::uint32_t code = 256; code-- > 0;) {
        keys.press(code);
    }
    EXPECT_EQ(poll.getKeysDown(), all);
}

TEST_F(KeyPollTest, ModifiersAreThoseOfTheMostRecentKeyEvent) {
    keys.press(Keyboard::SHIFT);
    keys.press(Keyboard::CONTROL);
    EXPECT_TRUE(poll.isShiftPressed());
    EXPECT_TRUE(poll.isCtrlPressed());
    EXPECT_FALSE(poll.isAltPressed());
    keys.release(Keyboard::SHIFT);
    EXPECT_FALSE(poll.isShiftPressed());

    const KeyboardEvent alt = keyEvent(KeyboardEvent::KEY_DOWN, Keyboard::D, false, false, true);
    // Only the flags are taken over: ctrl is dropped, alt is set, and D stays up although the
    // event names it.
    poll.updateModifiers(alt);
    EXPECT_TRUE(poll.isAltPressed());
    EXPECT_FALSE(poll.isCtrlPressed());
    EXPECT_TRUE(poll.isUp(Keyboard::D));
}

TEST_F(KeyPollTest, AChangeOfFocusLetsEveryKeyGoButKeepsTheModifiers) {
    keys.press(Keyboard::SHIFT);
    keys.press(Keyboard::D);
    stage.setActive(false);
    EXPECT_TRUE(poll.getKeysDown().empty());
    EXPECT_TRUE(poll.isShiftPressed());
    // A key pressed while the stage is inactive must not survive its return either.
    keys.press(Keyboard::D);
    stage.setActive(true);
    EXPECT_TRUE(poll.getKeysDown().empty());
}

TEST_F(KeyPollTest, CodesOutsideTheTableChangeNothing) {
    keys.press(Keyboard::A);
    // 256 + 65 is 321, which would land on A if codes were cut to eight bits. Neither the table
    // nor the modifiers may take anything from these events, though their flags are all set.
    for (const std::uint32_t code : {256u, 256u + Keyboard::A, 300u, Keyboard::BACK, 0xFFFFFFFFu}) {
        KeyboardEvent down = keyEvent(KeyboardEvent::KEY_DOWN, code, true, true, true);
        stage.dispatchEvent(down);
        KeyboardEvent up = keyEvent(KeyboardEvent::KEY_UP, code, true, true, true);
        stage.dispatchEvent(up);
        EXPECT_EQ(poll.getKeysDown(), (Codes{65})) << code;
        EXPECT_FALSE(poll.isShiftPressed()) << code;
    }
    for (const std::int32_t code : {256, 321, -1, -256, INT32_MIN}) {
        EXPECT_FALSE(poll.isDown(code)) << code;
    }
}

TEST_F(KeyPollTest, ListenersMoveWithSetListenerAndTheBitsStay) {
    keys.press(Keyboard::D);
    auto other = std::make_shared<platform::display::Sprite>();
    poll.setListener(other.get());
    EXPECT_FALSE(stage.hasEventListener(KeyboardEvent::KEY_DOWN));
    // The stage is no longer listened to, so A is missed, while D stays down from before the move.
    keys.press(Keyboard::A);
    EXPECT_EQ(poll.getKeysDown(), (Codes{68}));
    KeyboardEvent onOther(KeyboardEvent::KEY_DOWN, Keyboard::A);
    other->dispatchEvent(onOther);
    EXPECT_EQ(poll.getKeysDown(), (Codes{65, 68}));

    poll.setListener(nullptr);
    EXPECT_FALSE(poll.hasListener());
    EXPECT_FALSE(other->hasEventListener(KeyboardEvent::KEY_DOWN));
    EXPECT_EQ(poll.getKeysDown(), (Codes{65, 68}));
}

TEST(KeyPollLifeTest, EitherSideMayGoFirst) {
    platform::MainLoop loop;
    auto stage = std::make_unique<platform::display::Stage>(loop);
    {
        KeyPoll poll;
        poll.setListener(stage.get());
    }
    EXPECT_FALSE(stage->hasEventListener(KeyboardEvent::KEY_DOWN));
    EXPECT_FALSE(stage->hasEventListener(platform::events::Event::DEACTIVATE));

    KeyPoll poll;
    poll.setListener(stage.get());
    // The stage goes while still set; clearing the listener afterwards must not reach for it.
    stage.reset();
    poll.setListener(nullptr);
    EXPECT_FALSE(poll.hasListener());
}

TEST(KeyPollLifeTest, HasNoListenerOnceItsDisplayObjectIsGone) {
    KeyPoll poll;
    auto sprite = std::make_unique<platform::display::Sprite>();
    poll.setListener(sprite.get());
    EXPECT_TRUE(poll.hasListener());
    sprite.reset();
    EXPECT_FALSE(poll.hasListener());
}
