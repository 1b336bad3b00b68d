#include "platform/web/HeldInput.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace platform::web {
namespace {

using Pointer = WebViewBackend::Pointer;
using Key = WebViewBackend::Key;

Pointer pointer(Pointer::Type type, double x, int buttons = 0) {
    Pointer event;
    event.type = type;
    event.x = x;
    event.buttons = buttons;
    return event;
}

Key characters(const std::string& text) {
    Key event;
    event.type = Key::Type::characters;
    event.text = text;
    return event;
}

// What is released, as one line: "m10" a move to x 10, "p" a press, "r" a release, "k:ab" characters.
std::string said(const std::vector<HeldInput::Input>& inputs) {
    std::string line;
    for (const auto& input : inputs) {
        if (const auto* key = std::get_if<Key>(&input)) {
            line += " k:" + key->text;
            continue;
        }
        const auto& event = std::get<Pointer>(input);
        line += event.type == Pointer::Type::moved     ? " m" + std::to_string(static_cast<int>(event.x))
                : event.type == Pointer::Type::pressed ? std::string(" p")
                                                       : std::string(" r");
    }
    return line;
}

// A drag held while the window changes comes out as given, each run of moves as its last; keys keep their place.
TEST(HeldInputTest, KeepsTheOrderAndOnlyTheLastOfEachRunOfMoves) {
    HeldInput held;
    for (const HeldInput::Input& input : std::vector<HeldInput::Input>{
             pointer(Pointer::Type::moved, 1), pointer(Pointer::Type::moved, 2), pointer(Pointer::Type::pressed, 2, 1),
             pointer(Pointer::Type::moved, 5, 1), pointer(Pointer::Type::moved, 9, 1), characters("ab"),
             pointer(Pointer::Type::moved, 10, 1), pointer(Pointer::Type::released, 10)}) {
        EXPECT_TRUE(held.hold(input));
    }
    EXPECT_EQ(said(held.release()), " m2 p m9 k:ab m10 r");
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(said(held.release()), "");
}

// Past the bound input is let go of, told once; after a release it is kept again.
TEST(HeldInputTest, LetsGoOfInputPastTheBoundAndTellsOnce) {
    HeldInput held;
    for (std::size_t index = 0; index < HeldInput::bound; ++index) {
        ASSERT_TRUE(held.hold(characters("a")));
    }
    EXPECT_FALSE(held.hold(characters("b")));
    EXPECT_TRUE(held.hold(characters("c")));
    EXPECT_EQ(held.release().size(), HeldInput::bound);
    EXPECT_TRUE(held.hold(characters("d")));
    EXPECT_EQ(said(held.release()), " k:d");
}

} // namespace
} // namespace platform::web
