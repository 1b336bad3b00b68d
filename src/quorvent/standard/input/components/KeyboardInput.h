#pragma once

#include "quorvent/standard/input/utils/Fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace quorvent::standard::input::components {

// One key binding: onPress on the frame the binding becomes active, whilePressed(seconds) on every later
// frame it stays active, onRelease on the frame it stops. Active means: the key is down and Shift,
// Control and Alt are held exactly as required. Shift, Control and Alt themselves cannot be bound.
class KeyboardInput {
public:
    using PressFunction = std::function<void()>;
    using WhilePressedFunction = std::function<void(double)>;
    using ReleaseFunction = std::function<void()>;

    // Key code 0 and no functions, for the pool.
    KeyboardInput() = default;
    // Null, with the refusal logged as an error, for the code of Control, Shift or Alt.
    static std::shared_ptr<KeyboardInput> create(std::uint32_t keyCode, PressFunction onPress = {},
                                                 WhilePressedFunction whilePressed = {},
                                                 ReleaseFunction onRelease = {});

    // The modifiers the binding requires, Control first; returns the binding for chaining.
    KeyboardInput& setupModifiers(bool withCtrl = false, bool withShift = false, bool withAlt = false);
    void setPressed(bool value) { m_pressed = value; }
    // Whether the binding was active at the previous check.
    bool pressed() const { return m_pressed; }

    // The key check, once a frame with the frame's seconds: calls onPress, whilePressed or onRelease.
    void check(const utils::KeyPoll& keys, double dt);

    // Why a key code cannot be bound (Control, Shift, Alt); none for the others.
    static std::optional<std::string_view> makeSureItsNotAModifier(std::uint32_t keyCode);
    // The code of the platform's keyboard constant called exactly name (upper case: "D", "SPACE"); none
    // for any other name.
    static std::optional<std::uint32_t> getKeyCode(std::string_view name);

    bool withShift = false;
    bool withCtrl = false;
    bool withAlt = false;
    WhilePressedFunction whilePressed;
    ReleaseFunction onRelease;
    PressFunction onPress;
    // A platform::ui::Keyboard code.
    std::uint32_t keyCode = 0;

private:
    bool m_pressed = false;
};

} // namespace quorvent::standard::input::components
