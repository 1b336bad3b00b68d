#include "platform/app/KeyInput.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/ui/Keyboard.h"

namespace platform::app {

namespace {

using ui::Keyboard;

// The character of a key on a US layout, for letters, digits and the white-space and editing keys; 0 for
// the others.
std::uint32_t charCodeOf(std::uint32_t keyCode, bool shift) {
    if (keyCode >= Keyboard::A && keyCode <= Keyboard::Z) {
        return shift ? keyCode : keyCode + ('a' - 'A');
    }
    if (keyCode >= Keyboard::NUMBER_0 && keyCode <= Keyboard::NUMBER_9 && !shift) {
        return keyCode;
    }
    if (keyCode >= Keyboard::NUMPAD_0 && keyCode <= Keyboard::NUMPAD_9) {
        return keyCode - Keyboard::NUMPAD_0 + '0';
    }
    switch (keyCode) {
        case Keyboard::SPACE:
            return ' ';
        case Keyboard::ENTER:
            return '\r';
        case Keyboard::BACKSPACE:
            return '\b';
        case Keyboard::TAB:
            return '\t';
        case Keyboard::ESCAPE:
            return 27;
        case Keyboard::DELETE:
            return 127;
        default:
            return 0;
    }
}

} // namespace

bool KeyInput::press(std::uint32_t keyCode) {
    if (keyCode >= m_held.size()) {
        return false;
    }
    m_held.set(keyCode);
    send(true, keyCode);
    return true;
}

bool KeyInput::release(std::uint32_t keyCode) {
    if (keyCode >= m_held.size()) {
        return false;
    }
    m_held.reset(keyCode);
    send(false, keyCode);
    return true;
}

void KeyInput::send(bool down, std::uint32_t keyCode) {
    events::KeyboardEvent event(down ? events::KeyboardEvent::KEY_DOWN : events::KeyboardEvent::KEY_UP, keyCode);
    event.shiftKey = m_held.test(Keyboard::SHIFT);
    event.ctrlKey = m_held.test(Keyboard::CONTROL);
    event.altKey = m_held.test(Keyboard::ALTERNATE);
    event.charCode = charCodeOf(keyCode, event.shiftKey);
    // The object with the focus gets the key first; the event bubbles up to the stage.
    display::InteractiveObject* focus = m_stage.focus();
    if (focus != nullptr && focus->stage() == &m_stage) {
        focus->dispatchEvent(event);
    } else {
        m_stage.dispatchEvent(event);
    }
}

} // namespace platform::app
