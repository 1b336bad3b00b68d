/*
 * Checks a key binding frame by frame against a key poll that listens to a stage. Key events
 * change what the poll holds; check() compares that with the binding's own pressed state and calls
 * the press, hold or release function. Nothing is called between checks, so the journal of calls
 * depends on what is held down at the moment of each frame. The last tests cover which keys may be
 * bound and how key names are looked up.
 */
#include "quorvent/standard/input/components/KeyboardInput.h"

#include "platform/MainLoop.h"
#include "platform/app/KeyInput.h"
#include "platform/display/Stage.h"
#include "platform/ui/Keyboard.h"
#include "quorvent/standard/input/utils/KeyPoll.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::ui::Keyboard;
using quorvent::standard::input::components::KeyboardInput;
using quorvent::standard::input::utils::KeyPoll;

namespace {

using Journal = std::vector<std::string>;

// Keys pressed on a stage between frames, a poll on it, and a binding checked once a "frame"; each
// frame's calls are written as "press", "hold" or "release", and "-" for a frame without any.
class KeyBindingTest : public testing::Test {
protected:
    // The poll has to listen before the first key event, or it would miss that key.
    void SetUp() override { poll.setListener(&stage); }

    std::shared_ptr<KeyboardInput> bind(std::uint32_t code) {
        // The functions write to the fixture's journal through this, so a binding must not be used
        // after the fixture is gone. The tests keep theirs as locals.
        auto input = KeyboardInput::create(
            code, [this] { calls.push_back("press"); },
            [this](double dt) {
                // The time step given to check() has to reach the hold function unchanged.
                EXPECT_EQ(dt, 0.016);
                calls.push_back("hold");
            },
            [this] { calls.push_back("release"); });
        return input;
    }
    void frame(KeyboardInput& input) {
        const std::size_t before = calls.size();
        input.check(poll, 0.016);
        if (calls.size() == before) {
            calls.push_back("-");
        }
    }

    platform::MainLoop loop;
    // Declared after the loop and before the key input, because it is built from the one and used
    // by the other.
    platform::display::Stage stage{loop};
    platform::app::KeyInput keys{stage};
    KeyPoll poll;
    Journal calls;
};

} // namespace

// The first frame with the key down calls press and not hold; hold starts one frame later. The
// release frame calls release alone.
TEST_F(KeyBindingTest, PressHoldAndRelease) {
    auto d = bind(Keyboard::D);
    frame(*d);
    keys.press(Keyboard::D);
    frame(*d);
    EXPECT_TRUE(d->pressed());
    frame(*d);
    frame(*d);
    keys.release(Keyboard::D);
    frame(*d);
    EXPECT_FALSE(d->pressed());
    frame(*d);
    EXPECT_EQ(calls, (Journal{"-", "press", "hold", "hold", "release", "-"}));
}

// Shift going down counts as letting the binding go, although D stays held throughout. When Shift
// goes up again the binding starts over with press, not hold.
TEST_F(KeyBindingTest, ShiftBlocksAPlainBindingAndLetsItGoAgain) {
    auto d = bind(Keyboard::D);
    keys.press(Keyboard::SHIFT);
    keys.press(Keyboard::D);
    frame(*d);
    keys.release(Keyboard::SHIFT); // D still held
    frame(*d);
    frame(*d);
    keys.press(Keyboard::SHIFT);
    frame(*d);
    keys.release(Keyboard::SHIFT);
    frame(*d);
    EXPECT_EQ(calls, (Journal{"-", "press", "hold", "release", "press"}));
}

TEST_F(KeyBindingTest, ModifiersMustMatchExactly) {
    auto shiftD = bind(Keyboard::D);
    // The arguments are Ctrl, then Shift. Extra modifiers count against a match: Ctrl + Shift + D
    // calls nothing, and letting go of Ctrl turns it into a press.
    shiftD->setupModifiers(false, true);
    EXPECT_FALSE(shiftD->withCtrl);
    EXPECT_TRUE(shiftD->withShift);
    keys.press(Keyboard::SHIFT);
    keys.press(Keyboard::CONTROL);
    keys.press(Keyboard::D);
    frame(*shiftD);
    keys.release(Keyboard::CONTROL);
    frame(*shiftD);
    EXPECT_EQ(calls, (Journal{"-", "press"}));
}

// check() looks at the state of the key at that moment and no earlier presses are queued, so a tap
// that fits between two frames is lost.
TEST_F(KeyBindingTest, AKeyPressedAndReleasedBetweenTwoFramesCallsNothing) {
    auto d = bind(Keyboard::D);
    keys.press(Keyboard::D);
    keys.release(Keyboard::D);
    frame(*d);
    EXPECT_EQ(calls, (Journal{"-"}));
}

TEST_F(KeyBindingTest, LosingTheFocusReleasesAHeldBinding) {
    auto d = bind(Keyboard::D);
    keys.press(Keyboard::D);
    frame(*d);
    // No key release is sent here; losing the focus alone must make the poll drop the held key, or
    // the binding would stay pressed.
    stage.setActive(false);
    frame(*d);
    EXPECT_EQ(calls, (Journal{"press", "release"}));
}

TEST_F(KeyBindingTest, ABindingWithoutFunctionsStillFollowsTheKey) {
    auto d = KeyboardInput::create(Keyboard::D);
    keys.press(Keyboard::D);
    d->check(poll, 0.016);
    EXPECT_TRUE(d->pressed());
    // The key is still down, so this check takes the hold path with no hold function to call.
    d->check(poll, 0.016);
    keys.release(Keyboard::D);
    d->check(poll, 0.016);
    EXPECT_FALSE(d->pressed());
}

TEST(KeyboardInputTest, ModifierKeysCannotBeBound) {
    testsupport::RecordingLog log;
    const struct {
        std::uint32_t code;
        const char* message;
    } cases[] = {
        {Keyboard::CONTROL, "You cannot use control key as an input key."},
        {Keyboard::SHIFT, "You cannot use shift key as an input key."},
        {Keyboard::ALTERNATE, "You cannot use alt key as an input key."},
    };
    for (const auto& c : cases) {
        // A refused key gives null plus a logged error, so callers binding a configurable key have
        // to test the result.
        EXPECT_EQ(KeyboardInput::create(c.code, [] {}), nullptr) << c.message;
        EXPECT_TRUE(log.contains("error", c.message)) << c.message;
        EXPECT_EQ(KeyboardInput::makeSureItsNotAModifier(c.code), c.message);
    }
    EXPECT_NE(KeyboardInput::create(Keyboard::D), nullptr);
    // An empty result means the key may be bound; otherwise it carries the same text that create()
    // logs.
    EXPECT_EQ(KeyboardInput::makeSureItsNotAModifier(Keyboard::D), std::nullopt);
}

TEST(KeyboardInputTest, KeyCodesAreLookedUpByTheirExactName) {
    EXPECT_EQ(KeyboardInput::getKeyCode("D"), 68u);
    EXPECT_EQ(KeyboardInput::getKeyCode("SPACE"), 32u);
    EXPECT_EQ(KeyboardInput::getKeyCode("H"), 72u);
    EXPECT_EQ(KeyboardInput::getKeyCode("NUMPAD_SUBTRACT"), 109u);
    EXPECT_EQ(KeyboardInput::getKeyCode("F1"), 112u);
    // Case matters: "D" is 68, but "d" gives an empty result, just as an unknown name does.
    EXPECT_EQ(KeyboardInput::getKeyCode("d"), std::nullopt);
    EXPECT_EQ(KeyboardInput::getKeyCode("NOT_A_KEY"), std::nullopt);
}
