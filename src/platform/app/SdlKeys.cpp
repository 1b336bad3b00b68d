/*
 * Translates SDL key codes to Keyboard codes. Runs of keys that are consecutive on both sides are
 * shifted by their distance from the first key of the run, and the rest are looked up in a table.
 * The function keeps no state, so the same key gives the same code on press and release.
 */
#include "platform/app/SdlKeys.h"

#include "platform/ui/Keyboard.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::app {

namespace {

using ui::Keyboard;

// Several SDL keys may share one code: left and right Shift both give SHIFT, so a program cannot
// tell them apart. A new row needs a higher count, or the table does not compile.
constexpr std::array<std::pair<SDL_Keycode, std::uint32_t>, 42> others{{
    {SDLK_BACKSPACE, Keyboard::BACKSPACE},
    {SDLK_TAB, Keyboard::TAB},
    {SDLK_RETURN, Keyboard::ENTER},
    {SDLK_KP_ENTER, Keyboard::ENTER},
    {SDLK_LSHIFT, Keyboard::SHIFT},
    {SDLK_RSHIFT, Keyboard::SHIFT},
    {SDLK_LCTRL, Keyboard::CONTROL},
    {SDLK_RCTRL, Keyboard::CONTROL},
    {SDLK_LALT, Keyboard::ALTERNATE},
    {SDLK_RALT, Keyboard::ALTERNATE},
    {SDLK_LGUI, Keyboard::COMMAND},
    {SDLK_RGUI, Keyboard::COMMAND},
    {SDLK_CAPSLOCK, Keyboard::CAPS_LOCK},
    {SDLK_ESCAPE, Keyboard::ESCAPE},
    {SDLK_SPACE, Keyboard::SPACE},
    {SDLK_PAGEUP, Keyboard::PAGE_UP},
    {SDLK_PAGEDOWN, Keyboard::PAGE_DOWN},
    {SDLK_END, Keyboard::END},
    {SDLK_HOME, Keyboard::HOME},
    {SDLK_LEFT, Keyboard::LEFT},
    {SDLK_UP, Keyboard::UP},
    {SDLK_RIGHT, Keyboard::RIGHT},
    {SDLK_DOWN, Keyboard::DOWN},
    {SDLK_INSERT, Keyboard::INSERT},
    {SDLK_DELETE, Keyboard::DELETE},
    {SDLK_KP_MULTIPLY, Keyboard::NUMPAD_MULTIPLY},
    {SDLK_KP_PLUS, Keyboard::NUMPAD_ADD},
    {SDLK_KP_MINUS, Keyboard::NUMPAD_SUBTRACT},
    {SDLK_KP_PERIOD, Keyboard::NUMPAD_DECIMAL},
    {SDLK_KP_DIVIDE, Keyboard::NUMPAD_DIVIDE},
    {SDLK_SEMICOLON, Keyboard::SEMICOLON},
    {SDLK_EQUALS, Keyboard::EQUAL},
    {SDLK_COMMA, Keyboard::COMMA},
    {SDLK_MINUS, Keyboard::MINUS},
    {SDLK_PERIOD, Keyboard::PERIOD},
    {SDLK_SLASH, Keyboard::SLASH},
    {SDLK_BACKQUOTE, Keyboard::BACKQUOTE},
    {SDLK_LEFTBRACKET, Keyboard::LEFTBRACKET},
    {SDLK_BACKSLASH, Keyboard::BACKSLASH},
    {SDLK_RIGHTBRACKET, Keyboard::RIGHTBRACKET},
    {SDLK_QUOTE, Keyboard::QUOTE},
    {SDLK_AC_BACK, Keyboard::BACK},
}};

} // namespace

std::uint32_t keyCodeFromSdl(std::int32_t sdlKey) {
    // SDL names letter keys by their lowercase characters, whether or not Shift is held: SDLK_c
    // lies 2 after SDLK_a and gives Keyboard::A + 2.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        return Keyboard::A + static_cast<std::uint32_t>(sdlKey - SDLK_a);
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        return Keyboard::NUMBER_0 + static_cast<std::uint32_t>(sdlKey - SDLK_0);
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return Keyboard::F1 + static_cast<std::uint32_t>(sdlKey - SDLK_F1);
    }
    // A run of its own, because SDL's code for F13 does not follow the one for F12. Keys from F16
    // on match nothing and end as 0.
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15) {
        return Keyboard::F13 + static_cast<std::uint32_t>(sdlKey - SDLK_F13);
    }
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) {
        return Keyboard::NUMPAD_1 + static_cast<std::uint32_t>(sdlKey - SDLK_KP_1);
    }
    // SDL places keypad 0 after keypad 9, not before 1, so it cannot join the run above.
    if (sdlKey == SDLK_KP_0) {
        return Keyboard::NUMPAD_0;
    }
    const auto found =
        std::find_if(others.begin(), others.end(), [sdlKey](const auto& p) { return p.first == sdlKey; });
    return found == others.end() ? 0 : found->second;
}

} // namespace platform::app
