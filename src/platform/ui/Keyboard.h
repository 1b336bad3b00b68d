/*
 * Gives keys fixed numeric codes and finds a code by its constant's name. The constants are
 * compile-time values, fit for comparisons and case labels; codeOf serves names that are known
 * only at run time, through a table in Keyboard.cpp that must gain a row for each constant added
 * here. A code stands for a key, not for a typed character, and the two number ranges overlap, so
 * a character must not be cast to a code.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::ui {

// Key codes of the runtime, under its names. Codes below 256 are those of ordinary keys; the device keys
// (BACK, MENU, SEARCH) lie above and are never reported by our keyboard input.
struct Keyboard {
    static constexpr std::uint32_t BACKSPACE = 8;
    static constexpr std::uint32_t TAB = 9;
    // The main Enter key only; the one on the number pad has its own code, NUMPAD_ENTER (108), so
    // code that accepts either must test both.
    static constexpr std::uint32_t ENTER = 13;
    static constexpr std::uint32_t COMMAND = 15;
    static constexpr std::uint32_t SHIFT = 16;
    static constexpr std::uint32_t CONTROL = 17;
    static constexpr std::uint32_t ALTERNATE = 18;
    static constexpr std::uint32_t CAPS_LOCK = 20;
    static constexpr std::uint32_t NUMPAD = 21;
    static constexpr std::uint32_t ESCAPE = 27;
    static constexpr std::uint32_t SPACE = 32;
    static constexpr std::uint32_t PAGE_UP = 33;
    static constexpr std::uint32_t PAGE_DOWN = 34;
    static constexpr std::uint32_t END = 35;
    static constexpr std::uint32_t HOME = 36;
    // The arrows run clockwise from the left, 37 to 40, so opposite directions differ by 2.
    static constexpr std::uint32_t LEFT = 37;
    static constexpr std::uint32_t UP = 38;
    static constexpr std::uint32_t RIGHT = 39;
    static constexpr std::uint32_t DOWN = 40;
    static constexpr std::uint32_t INSERT = 45;
    static constexpr std::uint32_t DELETE = 46;
    // The digit row matches the ASCII digits: 48 + n, so NUMBER_7 is 55. The same digit on the
    // number pad has another code.
    static constexpr std::uint32_t NUMBER_0 = 48;
    static constexpr std::uint32_t NUMBER_1 = 49;
    static constexpr std::uint32_t NUMBER_2 = 50;
    static constexpr std::uint32_t NUMBER_3 = 51;
    static constexpr std::uint32_t NUMBER_4 = 52;
    static constexpr std::uint32_t NUMBER_5 = 53;
    static constexpr std::uint32_t NUMBER_6 = 54;
    static constexpr std::uint32_t NUMBER_7 = 55;
    static constexpr std::uint32_t NUMBER_8 = 56;
    static constexpr std::uint32_t NUMBER_9 = 57;
    // Letters match the ASCII capitals, 65 to 90. Lower-case characters fall on other keys: 'a' is
    // 97, which is NUMPAD_1, and 'p' is 112, which is F1.
    static constexpr std::uint32_t A = 65;
    static constexpr std::uint32_t B = 66;
    static constexpr std::uint32_t C = 67;
    static constexpr std::uint32_t D = 68;
    static constexpr std::uint32_t E = 69;
    static constexpr std::uint32_t F = 70;
    static constexpr std::uint32_t G = 71;
    static constexpr std::uint32_t H = 72;
    static constexpr std::uint32_t I = 73;
    static constexpr std::uint32_t J = 74;
    static constexpr std::uint32_t K = 75;
    static constexpr std::uint32_t L = 76;
    static constexpr std::uint32_t M = 77;
    static constexpr std::uint32_t N = 78;
    static constexpr std::uint32_t O = 79;
    static constexpr std::uint32_t P = 80;
    static constexpr std::uint32_t Q = 81;
    static constexpr std::uint32_t R = 82;
    static constexpr std::uint32_t S = 83;
    static constexpr std::uint32_t T = 84;
    static constexpr std::uint32_t U = 85;
    static constexpr std::uint32_t V = 86;
    static constexpr std::uint32_t W = 87;
    static constexpr std::uint32_t X = 88;
    static constexpr std::uint32_t Y = 89;
    static constexpr std::uint32_t Z = 90;
    // Number pad digits are 96 + n, so NUMPAD_7 is 103; subtracting 96 gives the digit back for
    // codes 96 to 105.
    static constexpr std::uint32_t NUMPAD_0 = 96;
    static constexpr std::uint32_t NUMPAD_1 = 97;
    static constexpr std::uint32_t NUMPAD_2 = 98;
    static constexpr std::uint32_t NUMPAD_3 = 99;
    static constexpr std::uint32_t NUMPAD_4 = 100;
    static constexpr std::uint32_t NUMPAD_5 = 101;
    static constexpr std::uint32_t NUMPAD_6 = 102;
    static constexpr std::uint32_t NUMPAD_7 = 103;
    static constexpr std::uint32_t NUMPAD_8 = 104;
    static constexpr std::uint32_t NUMPAD_9 = 105;
    static constexpr std::uint32_t NUMPAD_MULTIPLY = 106;
    static constexpr std::uint32_t NUMPAD_ADD = 107;
    static constexpr std::uint32_t NUMPAD_ENTER = 108;
    static constexpr std::uint32_t NUMPAD_SUBTRACT = 109;
    static constexpr std::uint32_t NUMPAD_DECIMAL = 110;
    static constexpr std::uint32_t NUMPAD_DIVIDE = 111;
    // Function keys are 111 + n without a gap up to F15, so F12 is 123.
    static constexpr std::uint32_t F1 = 112;
    static constexpr std::uint32_t F2 = 113;
    static constexpr std::uint32_t F3 = 114;
    static constexpr std::uint32_t F4 = 115;
    static constexpr std::uint32_t F5 = 116;
    static constexpr std::uint32_t F6 = 117;
    static constexpr std::uint32_t F7 = 118;
    static constexpr std::uint32_t F8 = 119;
    static constexpr std::uint32_t F9 = 120;
    static constexpr std::uint32_t F10 = 121;
    static constexpr std::uint32_t F11 = 122;
    static constexpr std::uint32_t F12 = 123;
    static constexpr std::uint32_t F13 = 124;
    static constexpr std::uint32_t F14 = 125;
    static constexpr std::uint32_t F15 = 126;
    // Punctuation keys do not have their ASCII values: '.' is 46 in ASCII, which is DELETE here,
    // while PERIOD is 190.
    static constexpr std::uint32_t SEMICOLON = 186;
    static constexpr std::uint32_t EQUAL = 187;
    static constexpr std::uint32_t COMMA = 188;
    static constexpr std::uint32_t MINUS = 189;
    static constexpr std::uint32_t PERIOD = 190;
    static constexpr std::uint32_t SLASH = 191;
    static constexpr std::uint32_t BACKQUOTE = 192;
    // The jump from 192 to 219 means the punctuation codes form two separate blocks, so a single
    // range test from SEMICOLON to QUOTE would also take in unnamed codes.
    static constexpr std::uint32_t LEFTBRACKET = 219;
    static constexpr std::uint32_t BACKSLASH = 220;
    static constexpr std::uint32_t RIGHTBRACKET = 221;
    static constexpr std::uint32_t QUOTE = 222;
    // From here on the codes need more than 16 bits (this one is 16777234), so they must not be
    // stored in a narrower type or used to index a table of 256 keys.
    static constexpr std::uint32_t MENU = 0x01000012;
    static constexpr std::uint32_t BACK = 0x01000016;
    static constexpr std::uint32_t SEARCH = 0x0100001F;

    // The code of the constant called name, spelt exactly (upper case); none for any other name.
    static std::optional<std::uint32_t> codeOf(std::string_view name);
};

} // namespace platform::ui
