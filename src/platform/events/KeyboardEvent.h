#pragma once

#include "platform/events/Event.h"

#include <cstdint>

namespace platform::events {

// A key pressed or released, sent to the stage; it bubbles. Codes are those of platform::ui::Keyboard.
class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string_view type, std::uint32_t keyCode = 0, std::uint32_t charCode = 0)
        : Event(type, true), keyCode(keyCode), charCode(charCode) {}

    std::uint32_t keyCode;
    // The character the key gives with the modifiers held; 0 for none.
    std::uint32_t charCode;
    bool shiftKey = false;
    bool ctrlKey = false;
    bool altKey = false;
};

} // namespace platform::events
