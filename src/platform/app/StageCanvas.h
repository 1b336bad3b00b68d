#pragma once

#include "platform/display/Fwd.h"

#include <memory>
#include <string>

namespace platform::app {

// The stage's picture: an opaque bitmap of the stage's size, its colour behind the display tree.
class StageCanvas {
public:
    // Paints the stage afresh; null while the stage has no area.
    const display::BitmapData* draw(const display::Stage& stage);
    // Paints the stage and writes the picture as PNG; false, with the reason in error, when the stage has
    // no area or the file cannot be written.
    bool writePng(const display::Stage& stage, const std::string& path, std::string& error);

private:
    std::shared_ptr<display::BitmapData> m_pixels;
};

} // namespace platform::app
