#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::app {

// The stage's picture: an opaque bitmap of the stage's size, its colour behind the display tree, and over
// everything the stage's overlays that have a picture (its web views' pages), each in its view port, the newest
// on top. A page that covers the whole stage opaquely hides what lies below it, which is then
// not drawn: while its picture stays the same, so does the stage's, and a frame costs next to nothing.
// Nor is anything drawn while nothing the picture shows has changed (display::PictureChanges, the stage's size
// and the pages' pictures and places): a still scene costs next to nothing too. While no page shows and every
// change was placed on the stage (display::StageChanges), only where they show is painted again: one canvas
// paints a stage, or each paints it whole.
class StageCanvas {
public:
    // The stage's picture, painted afresh when anything it shows has changed; null while the stage has no area.
    const display::BitmapData* draw(display::Stage& stage);
    // Counts the pictures painted: another number is another picture.
    [[nodiscard]] std::uint64_t pictures() const { return m_pictures; }
    // The area in which the pictures painted since the last call differ from the picture before them (the whole
    // picture after a change of size), and forgets it: what a window showing that picture must show anew.
    geom::Rectangle takeChanged();
    // Paints the stage and writes the picture as PNG; false, with the reason in error, when the stage has
    // no area or the file cannot be written.
    bool writePng(display::Stage& stage, const std::string& path, std::string& error);

private:
    // A page's picture where the stage shows it.
    struct Shown {
        std::shared_ptr<const display::BitmapData> picture;
        geom::Rectangle port;
        bool operator==(const Shown&) const = default;
    };

    static std::vector<Shown> picturesOn(const display::Stage& stage);
    // Whether the picture changed.
    bool paintAll(const display::Stage& stage, std::vector<Shown> pages);
    bool paintWithin(const display::Stage& stage, const geom::Rectangle& area);
    void paint(const Shown& page, bool over);

    // Whether the picture, painted again within `painted`, changed; notes where.
    bool compareWithBefore(const geom::Rectangle& painted);

    std::shared_ptr<display::BitmapData> m_pixels;
    // The picture as it was painted last, and where the pictures since differ from the one taken last.
    std::shared_ptr<display::BitmapData> m_before;
    geom::Rectangle m_changed;
    // The pages covering the stage as the picture holds them; empty when the stage's own drawing shows.
    std::vector<Shown> m_covered;
    // What the picture was painted from: the count of changes after painting, and the pages shown; no count
    // before the first picture of this size.
    std::optional<std::uint64_t> m_paintedChanges;
    std::uint64_t m_paintedUnplaced = 0;
    std::vector<Shown> m_paintedPages;
    std::uint64_t m_pictures = 0;
};

} // namespace platform::app
