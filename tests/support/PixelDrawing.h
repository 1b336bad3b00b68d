#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace testsupport {

// The object drawn on a transparent bitmap of the given size.
inline std::shared_ptr<platform::display::BitmapData> render(const platform::display::DisplayObject& object, int width,
                                                             int height) {
    auto bitmap = platform::display::BitmapData::create(width, height, true, 0);
    bitmap->draw(object);
    return bitmap;
}

// Pixels of [x0, x1) x [y0, y1) that are nearly opaque and near rgb in every channel, so that the
// solid middle of a stroke or a glyph counts and its antialiased rim does not matter.
inline int countColour(const platform::display::BitmapData& bitmap, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    constexpr int tolerance = 48;
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        return std::abs(int(a & 0xFF) - int(b & 0xFF)) <= tolerance;
    };
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t argb = bitmap.getPixel32(x, y);
            if ((argb >> 24) >= 200 && near(argb >> 16, rgb >> 16) && near(argb >> 8, rgb >> 8) && near(argb, rgb)) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace testsupport
