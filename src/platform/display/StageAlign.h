#pragma once

#include <string>
#include <string_view>

namespace platform::display {

// The runtime's stage alignments: where the stage sits in a window it does not fill. The empty text
// centres it.
struct StageAlign {
    static constexpr std::string_view TOP = "T";
    static constexpr std::string_view BOTTOM = "B";
    static constexpr std::string_view LEFT = "L";
    static constexpr std::string_view RIGHT = "R";
    static constexpr std::string_view TOP_LEFT = "TL";
    static constexpr std::string_view TOP_RIGHT = "TR";
    static constexpr std::string_view BOTTOM_LEFT = "BL";
    static constexpr std::string_view BOTTOM_RIGHT = "BR";

    // The alignment a text asks for, as the runtime reads it: T or B (T wins), then L or R (L wins);
    // other characters are ignored, so "lt" and "LT" read "TL".
    static std::string normalize(std::string_view align);
};

} // namespace platform::display
