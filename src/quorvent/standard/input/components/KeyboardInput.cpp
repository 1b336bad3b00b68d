/*
 * Builds key bindings and turns the polled keyboard state into their press, hold and release
 * calls. create refuses modifier keys; check then compares the state of this frame with the one
 * remembered from the previous check, and the difference decides which function runs.
 */
#include "quorvent/standard/input/components/KeyboardInput.h"

#include "platform/ui/Keyboard.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/input/utils/KeyPoll.h"

namespace quorvent::standard::input::components {

using platform::ui::Keyboard;

// Codes of 256 and above are accepted, but such a binding stays inactive, because KeyPoll::isDown
// is false for them.
std::shared_ptr<KeyboardInput> KeyboardInput::create(std::uint32_t keyCode, PressFunction onPress,
                                                     WhilePressedFunction whilePressed, ReleaseFunction onRelease) {
    if (const auto refusal = makeSureItsNotAModifier(keyCode)) {
        monitoring::Monitoring::log(monitoring::Criticality::error, *refusal, "input", "keyboard");
        return nullptr;
    }
    auto input = std::make_shared<KeyboardInput>();
    input->keyCode = keyCode;
    input->onPress = std::move(onPress);
    input->whilePressed = std::move(whilePressed);
    input->onRelease = std::move(onRelease);
    return input;
}

// Replaces all three requirements at once, so a call without arguments clears them.
KeyboardInput& KeyboardInput::setupModifiers(bool ctrl, bool shift, bool alt) {
    withCtrl = ctrl;
    withShift = shift;
    withAlt = alt;
    return *this;
}

// A key held for three checks gives onPress, whilePressed, whilePressed, and then onRelease on the
// fourth. Modifiers must match exactly: pressing Shift while a binding without Shift is active
// ends it with onRelease, though its key is still down.
void KeyboardInput::check(const utils::KeyPoll& keys, double dt) {
    const bool active = keys.isDown(static_cast<std::int32_t>(keyCode)) && withCtrl == keys.isCtrlPressed() &&
                        withShift == keys.isShiftPressed() && withAlt == keys.isAltPressed();
    if (active && !m_pressed) {
        // Recorded before the function runs, so a nested check of this binding does not press it
        // twice.
        setPressed(true);
        if (onPress) {
            onPress();
        }
    } else if (!active && m_pressed) {
        setPressed(false);
        if (onRelease) {
            onRelease();
        }
    } else if (active && whilePressed) {
        whilePressed(dt);
    }
}

// The views point at string literals, so they stay valid for the whole run.
std::optional<std::string_view> KeyboardInput::makeSureItsNotAModifier(std::uint32_t code) {
    switch (code) {
        case Keyboard::CONTROL:
            return "You cannot use control key as an input key.";
        case Keyboard::SHIFT:
            return "You cannot use shift key as an input key.";
        case Keyboard::ALTERNATE:
            return "You cannot use alt key as an input key.";
        default:
            return std::nullopt;
    }
}

std::optional<std::uint32_t> KeyboardInput::getKeyCode(std::string_view name) {
    return Keyboard::codeOf(name);
}

} // namespace quorvent::standard::input::components
