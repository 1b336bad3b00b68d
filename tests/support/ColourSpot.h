#pragma once

#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cstdint>

namespace testsupport {

// Where a colour is drawn opaque on a picture: how often, and the box around it.
struct ColourSpot {
    int count = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] double centreX() const { return (left + right) / 2.0; }
};

// Where the pixels `drawn` picks (given each pixel, 0xAARRGGBB) are.
template <typename Picked>
ColourSpot spotWhere(const platform::display::BitmapData& picture, Picked drawn) {
    ColourSpot spot{0, picture.width(), picture.height(), 0, 0};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!drawn(picture.getPixel32(x, y))) {
                continue;
            }
            ++spot.count;
            spot.left = std::min(spot.left, x);
            spot.top = std::min(spot.top, y);
            spot.right = std::max(spot.right, x + 1);
            spot.bottom = std::max(spot.bottom, y + 1);
        }
    }
    return spot;
}

inline ColourSpot spotOf(const platform::display::BitmapData& picture, std::uint32_t rgb) {
    return spotWhere(picture, [rgb](std::uint32_t pixel) { return pixel == (0xFF000000u | rgb); });
}

} // namespace testsupport
