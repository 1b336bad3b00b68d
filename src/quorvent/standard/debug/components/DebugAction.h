#pragma once

#include "quorvent/gui/debug/Fwd.h"
#include "quorvent/standard/input/components/KeyboardInput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::standard::debug::components {

// A debug key on an entity: while the debug mode is on, the key calls its owner's functions. The key is a
// keyboard constant's name in any case ("f1" is F1).
class DebugAction {
public:
    using PressFunction = input::components::KeyboardInput::PressFunction;
    using WhilePressedFunction = input::components::KeyboardInput::WhilePressedFunction;
    using ReleaseFunction = input::components::KeyboardInput::ReleaseFunction;

    // An unknown key is logged as an error; the action is still listed, bound to code 0.
    DebugAction(std::string_view keyName, std::string description, PressFunction onPress = {},
                WhilePressedFunction onWhilePress = {}, ReleaseFunction onRelease = {});
    virtual ~DebugAction() = default;

    std::string keyString;
    std::optional<std::uint32_t> keyCode;
    // "debug-action-key-" + keyString + ":" + the code ("null" without one); names the action's entity.
    std::string name;
    std::string desc;
    PressFunction onPress;
    WhilePressedFunction onWhilePress;
    ReleaseFunction onRelease;
    // Given by the debug system; nothing here reads it.
    gui::debug::IDebugUi* debugUiRef = nullptr;

    virtual void setDebugUi(gui::debug::IDebugUi* ui) { debugUiRef = ui; }
};

} // namespace quorvent::standard::debug::components
