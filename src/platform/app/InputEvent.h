#pragma once

#include <cstdint>
#include <string>

namespace platform::app {

// One piece of input from a window or a script, before it is turned into the stage's events.
struct InputEvent {
    enum class Kind {
        keyDown,
        keyUp,
        text,         // characters typed, as the system's text input gives them
        activate,     // the application got the focus
        deactivate,   // the application lost the focus
        resize,       // the window's area became width x height
        close,        // the window was closed
        pointerDown,  // the main button pressed or a touch began at x, y
        pointerMove,  // the pointer or a touch moved to x, y
        pointerUp,    // the main button released or a touch ended at x, y
        wheel,        // the wheel turned by delta lines
        pointerLeave, // the pointer left the window
        pointerMenu,  // the secondary button pressed at x, y: the context menu
        screenshot,   // a picture of the stage as last shown, written to file
        pageWait,     // wait for a web page shown over the game, loaded since the last one pressed
        pagePress,    // press the element of id `element` in the web page shown over the game
        markWait,     // wait for the program to raise the mark `element` (ScriptMarks) once more
        pageClosed,   // wait until the page pressed last is no longer shown, its press delivered
        dialogWait,   // wait for a dialog of the web page shown over the game, waiting for its answer
        randomSeed,   // the process's random numbers from now on drawn from a generator seeded with `keyCode`
    };

    // A page event or a mark's wait holds the script until what it waits for is there.
    [[nodiscard]] bool holdsScript() const {
        return kind == Kind::pageWait || kind == Kind::pagePress || kind == Kind::pageClosed ||
               kind == Kind::dialogWait || kind == Kind::markWait;
    }

    Kind kind;
    std::uint32_t keyCode = 0; // keyDown, keyUp: a platform::ui::Keyboard code; randomSeed: the seed
    int width = 0;             // resize
    int height = 0;            // resize
    double x = 0.0;            // pointer events, in stage coordinates
    double y = 0.0;
    int delta = 0; // wheel
    // screenshot: a relative path, kept inside the runner's picture folder
    std::string file{};
    std::string element{}; // pagePress; markWait: the mark's name
    std::string text{};    // text: UTF-8
};

} // namespace platform::app
