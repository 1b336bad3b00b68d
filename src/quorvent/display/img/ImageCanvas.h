#pragma once

#include "platform/display/Fwd.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace quorvent::display::img {

// Blank bitmaps that the images draw a scaled frame into.
class ImageCanvas {
public:
    ImageCanvas() = delete;

    // A scaled side in whole pixels, truncated toward zero or rounded up; 0 for what is not a positive
    // number. Sides beyond what a bitmap can have stay beyond it, so that create refuses them.
    static std::int32_t truncated(double side);
    static std::int32_t roundedUp(double side);
    // Filled with 0: transparent, or opaque black. Null, with a warning naming `user`, for a size that
    // no bitmap can have (a side of 0 or less, or too large).
    static std::shared_ptr<platform::display::BitmapData> create(std::int32_t width, std::int32_t height,
                                                                 bool transparent, std::string_view user);
};

} // namespace quorvent::display::img
