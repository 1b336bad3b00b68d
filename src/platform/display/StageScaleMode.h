#pragma once

#include <string_view>

namespace platform::display {

// The runtime's stage scale modes: how the stage's picture fills a window of another size. With
// NO_SCALE the stage takes the window's size instead.
struct StageScaleMode {
    static constexpr std::string_view EXACT_FIT = "exactFit"; // stretched to the window
    static constexpr std::string_view NO_BORDER = "noBorder"; // proportional, covering the window
    static constexpr std::string_view NO_SCALE = "noScale";
    static constexpr std::string_view SHOW_ALL = "showAll"; // proportional, inside the window

    [[nodiscard]] static bool isKnown(std::string_view mode) {
        return mode == EXACT_FIT || mode == NO_BORDER || mode == NO_SCALE || mode == SHOW_ALL;
    }
};

} // namespace platform::display
