#pragma once

#include "platform/app/InputEvent.h"

namespace platform::app {

// The frame a script's pointer positions are written in: a program's design size, which the program lays out
// centred on the stage at the largest scale at which it fits (the game's 800 x 600). A script so written plays the
// same at every size of the design's shape, and its presses on what the program lays out by that frame land at
// every other shape too.
class ScriptFrame {
public:
    ScriptFrame(double width, double height) : m_width(width), m_height(height) {}

    // The event with its pointer position, if it has one, moved onto a stage of stageWidth x stageHeight.
    [[nodiscard]] InputEvent onStage(InputEvent event, double stageWidth, double stageHeight) const;

private:
    double m_width;
    double m_height;
};

} // namespace platform::app
