#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::app {

// The stage's picture: an opaque bitmap of the stage's size, its colour behind the display tree, and over
// everything the stage's overlays that have a picture (its web views' pages), each in its view port, the newest
// on top. A page that covers the whole stage opaquely hides what lies below it, which is then
// not drawn: while its picture stays the same, so does the stage's, and a frame costs next to nothing.
class StageCanvas {
public:
    // Paints the stage afresh; null while the stage has no area.
    const display::BitmapData* draw(const display::Stage& stage);
    // Paints the stage and writes the picture as PNG; false, with the reason in error, when the stage has
    // no area or the file cannot be written.
    bool writePng(const display::Stage& stage, const std::string& path, std::string& error);

private:
    // A page's picture where the stage shows it.
    struct Shown {
        std::shared_ptr<const display::BitmapData> picture;
        geom::Rectangle port;
        bool operator==(const Shown&) const = default;
    };

    static std::vector<Shown> picturesOn(const display::Stage& stage);
    void paint(const Shown& page, bool over);

    std::shared_ptr<display::BitmapData> m_pixels;
    // The pages covering the stage as the picture holds them; empty when the stage's own drawing shows.
    std::vector<Shown> m_covered;
};

} // namespace platform::app
