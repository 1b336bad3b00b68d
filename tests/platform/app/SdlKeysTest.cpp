/*
 * Checks keyCodeFromSdl against a table that pairs SDL key codes with the runtime's key codes,
 * including keys that share a code and keys that have none.
 */
#include "platform/app/SdlKeys.h"

#include "platform/ui/Keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

using platform::app::keyCodeFromSdl;
using platform::ui::Keyboard;

TEST(SdlKeysTest, SdlKeysGetTheRuntimesCodes) {
    // Names from Keyboard tie a key to its constant, while plain numbers such as 68 for D also pin
    // the value itself. Left and right SHIFT give one code, so a listener cannot tell them apart
    // by it. F15 still has a code and F16 gives 0.
    const struct {
        SDL_Keycode sdl;
        std::uint32_t code;
    } cases[] = {
        {SDLK_a, Keyboard::A},
        {SDLK_d, 68},
        {SDLK_z, Keyboard::Z},
        {SDLK_0, Keyboard::NUMBER_0},
        {SDLK_9, 57},
        {SDLK_F1, 112},
        {SDLK_F12, Keyboard::F12},
        {SDLK_F13, Keyboard::F13},
        {SDLK_F15, Keyboard::F15},
        {SDLK_KP_0, Keyboard::NUMPAD_0},
        {SDLK_KP_1, Keyboard::NUMPAD_1},
        {SDLK_KP_9, 105},
        {SDLK_KP_MINUS, Keyboard::NUMPAD_SUBTRACT},
        {SDLK_KP_ENTER, Keyboard::ENTER},
        {SDLK_LSHIFT, Keyboard::SHIFT},
        {SDLK_RSHIFT, Keyboard::SHIFT},
        {SDLK_RCTRL, Keyboard::CONTROL},
        {SDLK_LALT, Keyboard::ALTERNATE},
        {SDLK_SPACE, Keyboard::SPACE},
        {SDLK_RETURN, 13},
        {SDLK_ESCAPE, 27},
        {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},
        {SDLK_LEFT, 37},
        {SDLK_UP, 38},
        {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40},
        {SDLK_DELETE, Keyboard::DELETE},
        {SDLK_QUOTE, Keyboard::QUOTE},
        {SDLK_AC_BACK, Keyboard::BACK},
        // No code on the platform.
        {SDLK_PRINTSCREEN, 0},
        {SDLK_F16, 0},
        {SDLK_UNKNOWN, 0},
    };
    for (const auto& c : cases) {
        // SDL's name for the key is printed on failure, since the codes alone say little.
        EXPECT_EQ(keyCodeFromSdl(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
    }
}
