#include "platform/ui/Keyboard.h"

#include <gtest/gtest.h>

#include <optional>

using platform::ui::Keyboard;

TEST(KeyboardTest, NamesGiveTheRuntimesCodes) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> code;
    } cases[] = {
        {"A", 65u},
        {"D", 68u},
        {"Z", 90u},
        {"SPACE", 32u},
        {"SHIFT", 16u},
        {"CONTROL", 17u},
        {"ALTERNATE", 18u},
        {"LEFT", 37u},
        {"UP", 38u},
        {"RIGHT", 39u},
        {"DOWN", 40u},
        {"F1", 112u},
        {"F12", 123u},
        {"F15", 126u},
        {"ENTER", 13u},
        {"ESCAPE", 27u},
        {"BACKSPACE", 8u},
        {"TAB", 9u},
        {"NUMBER_0", 48u},
        {"NUMBER_9", 57u},
        {"NUMPAD_0", 96u},
        {"NUMPAD_9", 105u},
        {"NUMPAD_SUBTRACT", 109u},
        {"H", 72u},
        {"QUOTE", 222u},
        {"BACK", 0x01000016u},
        // Exact spelling only; no constant of that name.
        {"d", std::nullopt},
        {"f1", std::nullopt},
        {"", std::nullopt},
        {"KEYNAME_F1", std::nullopt},
        {"NUMPAD_10", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Keyboard::codeOf(c.name), c.code) << c.name;
    }
}

TEST(KeyboardTest, EveryLetterAndDigitHasItsCode) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        EXPECT_EQ(Keyboard::codeOf(std::string(1, letter)), static_cast<std::uint32_t>(letter)) << letter;
    }
    for (std::uint32_t digit = 0; digit <= 9; ++digit) {
        EXPECT_EQ(Keyboard::codeOf("NUMBER_" + std::to_string(digit)), 48 + digit);
        EXPECT_EQ(Keyboard::codeOf("NUMPAD_" + std::to_string(digit)), 96 + digit);
    }
}
