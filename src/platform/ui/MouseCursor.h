#pragma once

#include <string_view>

namespace platform::ui {

// The cursors an application may ask for through Mouse::setCursor.
struct MouseCursor {
    // The pointer input chooses: the hand over a button-mode sprite, the arrow elsewhere.
    static constexpr std::string_view AUTO = "auto";
    static constexpr std::string_view ARROW = "arrow";
    static constexpr std::string_view BUTTON = "button";
    static constexpr std::string_view HAND = "hand";
    static constexpr std::string_view IBEAM = "ibeam";
};

} // namespace platform::ui
