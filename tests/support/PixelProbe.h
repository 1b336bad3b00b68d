#pragma once

#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cstdint>

namespace support {

inline std::uint32_t alphaOf(std::uint32_t argb) {
    return argb >> 24;
}
inline std::uint32_t redOf(std::uint32_t argb) {
    return (argb >> 16) & 0xFFu;
}
inline std::uint32_t greenOf(std::uint32_t argb) {
    return (argb >> 8) & 0xFFu;
}
inline std::uint32_t blueOf(std::uint32_t argb) {
    return argb & 0xFFu;
}

// Number of pixels in [x0, x1) x [y0, y1) whose alpha is at least minAlpha.
inline int countAlphaAtLeast(const platform::display::BitmapData& bitmap, int x0, int y0, int x1, int y1,
                             std::uint32_t minAlpha) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (alphaOf(bitmap.getPixel32(x, y)) >= minAlpha) {
                ++count;
            }
        }
    }
    return count;
}

// Smallest box holding every pixel with alpha at least minAlpha, as x0, y0, x1, y1 (exclusive);
// all -1 when there is none.
struct InkBox {
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    [[nodiscard]] int width() const { return x1 - x0; }
    [[nodiscard]] int height() const { return y1 - y0; }
};

inline InkBox inkBox(const platform::display::BitmapData& bitmap, std::uint32_t minAlpha = 1) {
    InkBox box;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (alphaOf(bitmap.getPixel32(x, y)) < minAlpha) {
                continue;
            }
            if (box.x0 < 0) {
                box = {x, y, x + 1, y + 1};
            }
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1);
            box.y1 = std::max(box.y1, y + 1);
        }
    }
    return box;
}

} // namespace support
