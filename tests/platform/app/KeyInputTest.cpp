#include "platform/app/KeyInput.h"

#include "platform/MainLoop.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/ui/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::app::KeyInput;
using platform::events::EventListener;
using platform::events::KeyboardEvent;
using platform::ui::Keyboard;

namespace {

class KeyInputTest : public testing::Test {
protected:
    void SetUp() override {
        for (const auto type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
            stage.addEventListener(type, {this, &KeyInputTest::record});
        }
    }
    // "down 68 'd' shift ctrl alt" and the like.
    void record(KeyboardEvent& event) {
        std::string entry = (event.type() == KeyboardEvent::KEY_DOWN ? "down " : "up ") + std::to_string(event.keyCode);
        if (event.charCode >= 32 && event.charCode < 127) {
            entry += std::string(" '") + static_cast<char>(event.charCode) + "'";
        } else if (event.charCode != 0) {
            entry += " #" + std::to_string(event.charCode);
        }
        entry += event.shiftKey ? " shift" : "";
        entry += event.ctrlKey ? " ctrl" : "";
        entry += event.altKey ? " alt" : "";
        journal.push_back(entry);
        EXPECT_EQ(event.target(), &stage);
    }

    platform::MainLoop loop;
    platform::display::Stage stage{loop};
    KeyInput keys{stage};
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

} // namespace

TEST_F(KeyInputTest, EventsCarryTheModifiersHeldAndTheCharacter) {
    keys.press(Keyboard::D);
    keys.press(Keyboard::SHIFT);
    keys.press(Keyboard::D);
    keys.press(Keyboard::CONTROL);
    keys.press(Keyboard::ALTERNATE);
    keys.release(Keyboard::D);
    keys.release(Keyboard::SHIFT);
    keys.press(Keyboard::NUMPAD_7);
    keys.press(Keyboard::ENTER);
    EXPECT_EQ(journal, (Journal{"down 68 'd'", "down 16 shift", "down 68 'D' shift", "down 17 shift ctrl",
                                "down 18 shift ctrl alt", "up 68 'D' shift ctrl alt", "up 16 ctrl alt",
                                "down 103 '7' ctrl alt", "down 13 #13 ctrl alt"}));
}

TEST_F(KeyInputTest, CodesOf256AndMoreAreDroppedWithoutTouchingTheHeldKeys) {
    keys.press(Keyboard::SHIFT);
    journal.clear();
    for (const std::uint32_t code : {256u, Keyboard::SHIFT + 256u, Keyboard::BACK, 0xFFFFFFFFu}) {
        EXPECT_FALSE(keys.press(code)) << code;
        EXPECT_FALSE(keys.release(code)) << code;
    }
    EXPECT_TRUE(journal.empty());
    keys.press(Keyboard::A);
    EXPECT_EQ(journal, (Journal{"down 65 'A' shift"}));
}

TEST_F(KeyInputTest, ReleasingAllForgetsTheModifiersQuietly) {
    keys.press(Keyboard::SHIFT);
    keys.releaseAll();
    keys.press(Keyboard::A);
    EXPECT_EQ(journal, (Journal{"down 16 shift", "down 65 'a'"}));
}
