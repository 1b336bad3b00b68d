/*
 * Turns the runtime's key codes and typed text into the key events that the web view's backend
 * takes. A key press or release is looked up by describe(), which works out letters, digits,
 * numpad digits and function keys from their ranges and finds the others in a table; a code found
 * in neither gives no event. Typed text goes a separate way, with no lookup at all. Nothing is
 * kept between calls, so the caller passes the modifiers each time.
 */
#include "platform/web/PageKeys.h"

#include "platform/ui/Keyboard.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace platform::web {

namespace {

using ui::Keyboard;

// One key that no range covers: `key` is its value without Shift and `shifted` with it, the same
// text twice where Shift changes nothing, and `code` is its place on the keyboard.
struct Named {
    std::uint32_t keyCode;
    std::string_view key;
    std::string_view shifted;
    std::string_view code;
};

// Searched from the top, and only after the ranges in describe() have failed, so a row for a
// letter, a digit or F1 to F15 would never be read. The modifier keys have one code each here and
// are given the place of the left one.
constexpr Named named[] = {
    {Keyboard::BACKSPACE, "Backspace", "Backspace", "Backspace"},
    {Keyboard::TAB, "Tab", "Tab", "Tab"},
    {Keyboard::ENTER, "Enter", "Enter", "Enter"},
    {Keyboard::NUMPAD_ENTER, "Enter", "Enter", "NumpadEnter"},
    {Keyboard::COMMAND, "Meta", "Meta", "MetaLeft"},
    {Keyboard::SHIFT, "Shift", "Shift", "ShiftLeft"},
    {Keyboard::CONTROL, "Control", "Control", "ControlLeft"},
    {Keyboard::ALTERNATE, "Alt", "Alt", "AltLeft"},
    {Keyboard::CAPS_LOCK, "CapsLock", "CapsLock", "CapsLock"},
    {Keyboard::ESCAPE, "Escape", "Escape", "Escape"},
    {Keyboard::SPACE, " ", " ", "Space"},
    {Keyboard::PAGE_UP, "PageUp", "PageUp", "PageUp"},
    {Keyboard::PAGE_DOWN, "PageDown", "PageDown", "PageDown"},
    {Keyboard::END, "End", "End", "End"},
    {Keyboard::HOME, "Home", "Home", "Home"},
    {Keyboard::LEFT, "ArrowLeft", "ArrowLeft", "ArrowLeft"},
    {Keyboard::UP, "ArrowUp", "ArrowUp", "ArrowUp"},
    {Keyboard::RIGHT, "ArrowRight", "ArrowRight", "ArrowRight"},
    {Keyboard::DOWN, "ArrowDown", "ArrowDown", "ArrowDown"},
    {Keyboard::INSERT, "Insert", "Insert", "Insert"},
    {Keyboard::DELETE, "Delete", "Delete", "Delete"},
    {Keyboard::NUMPAD_MULTIPLY, "*", "*", "NumpadMultiply"},
    {Keyboard::NUMPAD_ADD, "+", "+", "NumpadAdd"},
    {Keyboard::NUMPAD_SUBTRACT, "-", "-", "NumpadSubtract"},
    {Keyboard::NUMPAD_DECIMAL, ".", ".", "NumpadDecimal"},
    {Keyboard::NUMPAD_DIVIDE, "/", "/", "NumpadDivide"},
    {Keyboard::SEMICOLON, ";", ":", "Semicolon"},
    {Keyboard::EQUAL, "=", "+", "Equal"},
    {Keyboard::COMMA, ",", "<", "Comma"},
    {Keyboard::MINUS, "-", "_", "Minus"},
    {Keyboard::PERIOD, ".", ">", "Period"},
    {Keyboard::SLASH, "/", "?", "Slash"},
    {Keyboard::BACKQUOTE, "`", "~", "Backquote"},
    {Keyboard::LEFTBRACKET, "[", "{", "BracketLeft"},
    {Keyboard::BACKSLASH, "\\", "|", "Backslash"},
    {Keyboard::RIGHTBRACKET, "]", "}", "BracketRight"},
    {Keyboard::QUOTE, "'", "\"", "Quote"},
};

// The key's value and place; false for a code that names no key.
bool describe(std::uint32_t keyCode, bool shifted, std::string& key, std::string& code) {
    // Indexed by the digit, so it starts with the sign above 0: Shift with 2 takes index 2, which
    // is "@".
    constexpr std::string_view shiftedDigits = ")!@#$%^&*(";
    if (keyCode >= Keyboard::A && keyCode <= Keyboard::Z) {
        // The cast needs the letters' key codes to be their ASCII capitals. Shift alone decides
        // the case and Caps Lock is not considered: the code of A gives "a", or "A" with Shift,
        // and "KeyA" both times.
        const char letter = static_cast<char>(keyCode);
        key = std::string(1, shifted ? letter : static_cast<char>(letter + ('a' - 'A')));
        code = std::string("Key") + letter;
    } else if (keyCode >= Keyboard::NUMBER_0 && keyCode <= Keyboard::NUMBER_9) {
        const auto digit = keyCode - Keyboard::NUMBER_0;
        // Only the value follows Shift; the place stays the same, so 2 gives "2" or "@" but
        // "Digit2" either way.
        key = std::string(1, shifted ? shiftedDigits[digit] : static_cast<char>('0' + digit));
        code = "Digit" + std::string(1, static_cast<char>('0' + digit));
    } else if (keyCode >= Keyboard::NUMPAD_0 && keyCode <= Keyboard::NUMPAD_9) {
        // Shift is ignored on the numpad: NUMPAD_7 gives "7" and "Numpad7" with or without it.
        key = std::string(1, static_cast<char>('0' + keyCode - Keyboard::NUMPAD_0));
        code = "Numpad" + key;
    } else if (keyCode >= Keyboard::F1 && keyCode <= Keyboard::F15) {
        // Counts from one: F12 is 11 past F1, and 11 + 1 makes "F12", which is both value and
        // place.
        key = "F" + std::to_string(keyCode - Keyboard::F1 + 1);
        code = key;
    } else {
        const auto found = std::find_if(std::begin(named), std::end(named),
                                        [keyCode](const Named& entry) { return entry.keyCode == keyCode; });
        if (found == std::end(named)) {
            // `key` and `code` are left as they were, so the caller must not use them after false.
            return false;
        }
        key = shifted ? found->shifted : found->key;
        code = found->code;
    }
    return true;
}

} // namespace

std::optional<WebViewBackend::Key> PageKeys::key(std::uint32_t keyCode, bool down, int modifiers) {
    WebViewBackend::Key event;
    // Shift is the only modifier that changes the key's value; the others reach the page through
    // `modifiers` alone.
    if (!describe(keyCode, (modifiers & WebViewBackend::shift) != 0, event.key, event.code)) {
        return std::nullopt;
    }
    event.type = down ? WebViewBackend::Key::Type::down : WebViewBackend::Key::Type::up;
    // The page knows the command key by the Windows code of its left one.
    event.keyCode = keyCode == Keyboard::COMMAND ? 91 : keyCode;
    event.modifiers = modifiers;
    // Compares the value rather than the place, so the numpad's Enter gets the "\r" too. A release
    // carries no text, or one press would count twice.
    if (down && event.key == "Enter") {
        event.text = "\r";
    }
    return event;
}

// The text goes out as given, with key, place and code left at their defaults, as one piece of
// text need not match one key.
WebViewBackend::Key PageKeys::characters(std::string text, int modifiers) {
    WebViewBackend::Key event;
    event.type = WebViewBackend::Key::Type::characters;
    event.text = std::move(text);
    event.modifiers = modifiers;
    return event;
}

} // namespace platform::web
