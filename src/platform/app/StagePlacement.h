#pragma once

#include "platform/geom/Rectangle.h"

#include <string_view>

namespace platform::app {

// Where a window shows the stage's picture: sized by the stage's scale mode, then placed by its
// alignment where it does not fill the window (centred on an axis without T/B or L/R).
struct StagePlacement {
    static geom::Rectangle place(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight,
                                 std::string_view scaleMode, std::string_view align);
};

} // namespace platform::app
