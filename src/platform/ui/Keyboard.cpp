/*
 * Finds the code of a key from its name by searching a constant table that pairs each spelling
 * with the Keyboard constant of that name. The numbers themselves stand only in the header, so a
 * code changed there reaches the table on the next build. The table is built at compile time and
 * never written, so codeOf needs no setup and keeps no state between calls.
 */
#include "platform/ui/Keyboard.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform::ui {

namespace {

// The size is written by hand and must match the number of rows. Too many rows do not compile, but
// too few leave pairs with an empty name and code 0 at the end, and codeOf would then answer 0 for
// an empty name. A constant added to Keyboard stays unknown to codeOf until it has a row here. The
// names are distinct, so the order of the rows does not affect the result.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 102> byName{{
    {"BACKSPACE", Keyboard::BACKSPACE},
    {"TAB", Keyboard::TAB},
    {"ENTER", Keyboard::ENTER},
    {"COMMAND", Keyboard::COMMAND},
    {"SHIFT", Keyboard::SHIFT},
    {"CONTROL", Keyboard::CONTROL},
    {"ALTERNATE", Keyboard::ALTERNATE},
    {"CAPS_LOCK", Keyboard::CAPS_LOCK},
    {"NUMPAD", Keyboard::NUMPAD},
    {"ESCAPE", Keyboard::ESCAPE},
    {"SPACE", Keyboard::SPACE},
    {"PAGE_UP", Keyboard::PAGE_UP},
    {"PAGE_DOWN", Keyboard::PAGE_DOWN},
    {"END", Keyboard::END},
    {"HOME", Keyboard::HOME},
    {"LEFT", Keyboard::LEFT},
    {"UP", Keyboard::UP},
    {"RIGHT", Keyboard::RIGHT},
    {"DOWN", Keyboard::DOWN},
    {"INSERT", Keyboard::INSERT},
    {"DELETE", Keyboard::DELETE},
    {"NUMBER_0", Keyboard::NUMBER_0},
    {"NUMBER_1", Keyboard::NUMBER_1},
    {"NUMBER_2", Keyboard::NUMBER_2},
    {"NUMBER_3", Keyboard::NUMBER_3},
    {"NUMBER_4", Keyboard::NUMBER_4},
    {"NUMBER_5", Keyboard::NUMBER_5},
    {"NUMBER_6", Keyboard::NUMBER_6},
    {"NUMBER_7", Keyboard::NUMBER_7},
    {"NUMBER_8", Keyboard::NUMBER_8},
    {"NUMBER_9", Keyboard::NUMBER_9},
    {"A", Keyboard::A},
    {"B", Keyboard::B},
    {"C", Keyboard::C},
    {"D", Keyboard::D},
    {"E", Keyboard::E},
    {"F", Keyboard::F},
    {"G", Keyboard::G},
    {"H", Keyboard::H},
    {"I", Keyboard::I},
    {"J", Keyboard::J},
    {"K", Keyboard::K},
    {"L", Keyboard::L},
    {"M", Keyboard::M},
    {"N", Keyboard::N},
    {"O", Keyboard::O},
    {"P", Keyboard::P},
    {"Q", Keyboard::Q},
    {"R", Keyboard::R},
    {"S", Keyboard::S},
    {"T", Keyboard::T},
    {"U", Keyboard::U},
    {"V", Keyboard::V},
    {"W", Keyboard::W},
    {"X", Keyboard::X},
    {"Y", Keyboard::Y},
    {"Z", Keyboard::Z},
    {"NUMPAD_0", Keyboard::NUMPAD_0},
    {"NUMPAD_1", Keyboard::NUMPAD_1},
    {"NUMPAD_2", Keyboard::NUMPAD_2},
    {"NUMPAD_3", Keyboard::NUMPAD_3},
    {"NUMPAD_4", Keyboard::NUMPAD_4},
    {"NUMPAD_5", Keyboard::NUMPAD_5},
    {"NUMPAD_6", Keyboard::NUMPAD_6},
    {"NUMPAD_7", Keyboard::NUMPAD_7},
    {"NUMPAD_8", Keyboard::NUMPAD_8},
    {"NUMPAD_9", Keyboard::NUMPAD_9},
    {"NUMPAD_MULTIPLY", Keyboard::NUMPAD_MULTIPLY},
    {"NUMPAD_ADD", Keyboard::NUMPAD_ADD},
    {"NUMPAD_ENTER", Keyboard::NUMPAD_ENTER},
    {"NUMPAD_SUBTRACT", Keyboard::NUMPAD_SUBTRACT},
    {"NUMPAD_DECIMAL", Keyboard::NUMPAD_DECIMAL},
    {"NUMPAD_DIVIDE", Keyboard::NUMPAD_DIVIDE},
    {"F1", Keyboard::F1},
    {"F2", Keyboard::F2},
    {"F3", Keyboard::F3},
    {"F4", Keyboard::F4},
    {"F5", Keyboard::F5},
    {"F6", Keyboard::F6},
    {"F7", Keyboard::F7},
    {"F8", Keyboard::F8},
    {"F9", Keyboard::F9},
    {"F10", Keyboard::F10},
    {"F11", Keyboard::F11},
    {"F12", Keyboard::F12},
    {"F13", Keyboard::F13},
    {"F14", Keyboard::F14},
    {"F15", Keyboard::F15},
    {"SEMICOLON", Keyboard::SEMICOLON},
    {"EQUAL", Keyboard::EQUAL},
    {"COMMA", Keyboard::COMMA},
    {"MINUS", Keyboard::MINUS},
    {"PERIOD", Keyboard::PERIOD},
    {"SLASH", Keyboard::SLASH},
    {"BACKQUOTE", Keyboard::BACKQUOTE},
    {"LEFTBRACKET", Keyboard::LEFTBRACKET},
    {"BACKSLASH", Keyboard::BACKSLASH},
    {"RIGHTBRACKET", Keyboard::RIGHTBRACKET},
    {"QUOTE", Keyboard::QUOTE},
    {"MENU", Keyboard::MENU},
    {"BACK", Keyboard::BACK},
    {"SEARCH", Keyboard::SEARCH},
}};

} // namespace

std::optional<std::uint32_t> Keyboard::codeOf(std::string_view name) {
    // Compares whole names, case included: "A" gives 65, while "a" finds nothing. Digits need
    // their full names, so "NUMBER_1" gives 49, "NUMPAD_1" gives 97 and "1" finds nothing.
    const auto found =
        std::find_if(byName.begin(), byName.end(), [name](const auto& entry) { return entry.first == name; });
    // An unknown name gives an empty optional rather than a reserved code, so callers must check
    // the result before using it.
    if (found == byName.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace platform::ui
