#pragma once

#include "platform/ui/Mouse.h"

namespace quorvent::standard::input::utils {

// The pointer as the game sees it during one frame, in scene coordinates.
struct PointerData {
    double y = 0;
    double x = 0;
    bool press = false;
    // A mouse rather than a touch screen; fixed for the run.
    bool hasCursor = platform::ui::Mouse::supportsCursor();
};

} // namespace quorvent::standard::input::utils
