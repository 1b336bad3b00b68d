#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

// A picture of a display object drawn as the root of its own tree (as BitmapData::draw does), for
// headless screenshots and tests. Coordinates are the object's frame space: its content space after
// its scroll rectangle, before its own matrix.
class Snapshot {
public:
    // Covers all the object draws (DisplayObject::drawnBounds).
    explicit Snapshot(const DisplayObject& object);
    // Covers a fixed area, e.g. the stage's (0, 0, width, height).
    Snapshot(const DisplayObject& object, const geom::Rectangle& area);

    // Null when there is nothing to cover or the area is larger than a BitmapData may be.
    [[nodiscard]] const std::shared_ptr<BitmapData>& pixels() const { return m_pixels; }
    // The frame-space point at the top-left pixel.
    [[nodiscard]] geom::Point origin() const { return m_origin; }

    // Empty without pixels.
    [[nodiscard]] std::vector<std::uint8_t> png() const;
    // False when there are no pixels or the file cannot be written.
    [[nodiscard]] bool writePng(const std::string& path) const;

private:
    void capture(const DisplayObject& object, const geom::Rectangle& area);

    std::shared_ptr<BitmapData> m_pixels;
    geom::Point m_origin;
};

} // namespace platform::display
