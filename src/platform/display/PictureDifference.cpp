/*
 * Finds the smallest rectangle that holds the differing pixels of two pictures within a given
 * area. Equal rows are trimmed from the top and the bottom first, then the rows between them push
 * out a left and a right edge. Pictures of different sizes count as changed all over.
 */
#include "platform/display/PictureDifference.h"

#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace platform::display {

namespace {

using Row = std::span<const std::uint32_t>;

bool rowsAlike(Row a, Row b) {
    return std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

// Widens [left, right) to hold the differing pixels of a row that has some; only the pixels outside it are read.
void widen(Row a, Row b, int& left, int& right) {
    const int width = static_cast<int>(a.size());
    int x = 0;
    // With left 6 and right 8 in a row of 10 that differs only at pixel 3, left drops to 3 and the
    // scan from the end stops at 8.
    while (x < left && a[x] == b[x]) {
        ++x;
    }
    left = std::min(left, x);
    int end = width;
    while (end > std::max(right, left) && a[end - 1] == b[end - 1]) {
        --end;
    }
    right = std::max(right, end);
}

} // namespace

geom::Rectangle PictureDifference::between(const BitmapData& picture, const BitmapData& before,
                                           const geom::Rectangle& within) {
    if (picture.width() != before.width() || picture.height() != before.height()) {
        return picture.rect();
    }
    // Cutting the area to the picture keeps the subspans taken by row inside the pixel data.
    const geom::Rectangle area = within.pixelBounds().intersection(picture.rect());
    if (area.isEmpty()) {
        return {};
    }
    const int x0 = static_cast<int>(area.x);
    const int y0 = static_cast<int>(area.y);
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.height);
    const std::span<const std::uint32_t> a = picture.pixels();
    const std::span<const std::uint32_t> b = before.pixels();
    const auto row = [&](std::span<const std::uint32_t> pixels, int y) {
        return pixels.subspan(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(picture.width()) + x0, width);
    };
    int top = 0;
    while (top < height && rowsAlike(row(a, top), row(b, top))) {
        ++top;
    }
    if (top == height) {
        return {};
    }
    int bottom = height;
    // Needs no lower limit: row top is known to differ, so the loop stops there at the latest.
    while (rowsAlike(row(a, bottom - 1), row(b, bottom - 1))) {
        --bottom;
    }
    // Starts inside out, so the first differing row sets both edges. Once they reach the sides of
    // the area, no further row can widen them and the loop ends.
    int left = width;
    int right = 0;
    for (int y = top; y < bottom && (left > 0 || right < width); ++y) {
        if (!rowsAlike(row(a, y), row(b, y))) {
            widen(row(a, y), row(b, y), left, right);
        }
    }
    return {double(x0 + left), double(y0 + top), double(right - left), double(bottom - top)};
}

} // namespace platform::display
