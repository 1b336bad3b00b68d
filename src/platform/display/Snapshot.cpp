/*
 * Draws a display object into a bitmap once, at construction, and encodes that bitmap as PNG on
 * request. Both constructors end in capture, which sets the origin and, where it can, the pixels;
 * later calls only read them.
 */
#include "platform/display/Snapshot.h"

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/PngCodec.h"

#include <cmath>
#include <fstream>

namespace platform::display {

Snapshot::Snapshot(const DisplayObject& object) {
    capture(object, object.drawnBounds({}).pixelBounds());
}

Snapshot::Snapshot(const DisplayObject& object, const geom::Rectangle& area) {
    capture(object, area.pixelBounds());
}

void Snapshot::capture(const DisplayObject& object, const geom::Rectangle& area) {
    m_origin = {area.x, area.y};
    // The size test is a negated <= so that a NaN side, which fails every comparison, is refused
    // before the casts to int.
    if (area.isEmpty() || !(area.width <= BitmapData::maxSide && area.height <= BitmapData::maxSide)) {
        return;
    }
    m_pixels = BitmapData::create(static_cast<int>(area.width), static_cast<int>(area.height), true, 0u);
    if (m_pixels) {
        // Moves the area's corner to pixel (0, 0): with area.x = -10, a point at x = -10 lands on
        // -10 + 10 = 0.
        m_pixels->draw(object, geom::Matrix(1, 0, 0, 1, -area.x, -area.y));
    }
}

std::vector<std::uint8_t> Snapshot::png() const {
    return m_pixels ? PngCodec::encode(*m_pixels) : std::vector<std::uint8_t>();
}

bool Snapshot::writePng(const std::string& path) const {
    const std::vector<std::uint8_t> file = png();
    if (file.empty()) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

} // namespace platform::display
