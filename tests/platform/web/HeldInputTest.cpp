// The player's input held while a page's window does not fit: in order, moves run together, bounded.
#include "platform/web/HeldInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::web {
namespace {

using Pointer = WebViewBackend::Pointer;

Pointer pointer(Pointer::Type type, double x) {
    Pointer event;
    event.type = type;
    event.x = x;
    return event;
}

// What the entries are, as letters and places: m (moved), p (pressed), k (key), l (look-up).
std::string described(const std::vector<HeldInput::Entry>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        if (const auto* event = std::get_if<Pointer>(&entry)) {
            // Every pointer event but a move is written as p, and the place loses its fraction, so
            // the tests use whole numbers.
            text += (event->type == Pointer::Type::moved ? "m" : "p") + std::to_string(static_cast<int>(event->x));
        } else {
            text += std::holds_alternative<WebViewBackend::Key>(entry) ? "k" : "l";
        }
        text += ' ';
    }
    return text;
}

// Move 2 replaces move 1, and move 4 replaces move 3. Move 3 does not replace move 2, because a
// press and a key lie between them: a press must still find the pointer where it was.
TEST(HeldInputTest, KeepsTheOrderAndOnlyTheLastOfARunOfMoves) {
    HeldInput held;
    held.hold(pointer(Pointer::Type::moved, 1));
    held.hold(pointer(Pointer::Type::moved, 2));
    held.hold(pointer(Pointer::Type::pressed, 2));
    held.hold(WebViewBackend::Key{});
    held.hold(pointer(Pointer::Type::moved, 3));
    held.hold(pointer(Pointer::Type::moved, 4));
    held.hold(HeldInput::Locate{"go", [](auto, const std::string&) {}});
    EXPECT_EQ(described(held.take()), "m2 p2 k m4 l ");
    EXPECT_TRUE(held.empty());
}

TEST(HeldInputTest, IsBoundedAndTellsLookUpsItDropsThatTheyFoundNothing) {
    HeldInput held;
    // Presses fill the store because they are not merged; a run of moves would stay one entry and
    // never reach the limit.
    for (std::size_t i = 0; i < HeldInput::most; ++i) {
        held.hold(pointer(Pointer::Type::pressed, 0));
    }
    std::vector<std::string> told;
    const auto lookUp = [&](std::optional<geom::Point> middle, const std::string& failure) {
        told.push_back(middle ? "found" : failure);
    };
    // The store is full: the press vanishes silently, while the look-up is answered at once, since
    // its asker waits for a reply.
    held.hold(pointer(Pointer::Type::pressed, 1));
    held.hold(HeldInput::Locate{"late", lookUp});
    EXPECT_EQ(told, std::vector<std::string>{"the page's window does not show it"});
    EXPECT_EQ(held.take().size(), HeldInput::most);

    // Taking the entries made room, so this look-up is held and answered only by the drop, with a
    // different reason.
    held.hold(HeldInput::Locate{"gone", lookUp});
    held.drop();
    EXPECT_EQ(told.back(), "no page is open");
    EXPECT_TRUE(held.empty());
}

} // namespace
} // namespace platform::web
