#pragma once

namespace quorvent::gui::buttons {

// The switches a button is made with. Name only what is on:
//     MobileButton button(skin, zone, {.canBeSelected = true, .buttonMode = true});
struct ButtonOptions {
    // Whether releases toggle the selection.
    bool canBeSelected = false;
    // Whether the click zone shows the hand cursor.
    bool buttonMode = false;
};

} // namespace quorvent::gui::buttons
