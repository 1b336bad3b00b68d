#pragma once

#include <cstdint>

namespace platform::app {

// One piece of input from a window or a script, before it is turned into the stage's events.
struct InputEvent {
    enum class Kind {
        keyDown,
        keyUp,
        activate,    // the application got the focus
        deactivate,  // the application lost the focus
        resize,      // the window's area became width x height
        close,       // the window was closed
    };

    Kind kind;
    std::uint32_t keyCode = 0;  // keyDown, keyUp: a platform::ui::Keyboard code
    int width = 0;              // resize
    int height = 0;             // resize
};

}  // namespace platform::app
