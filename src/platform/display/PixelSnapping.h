#pragma once

namespace platform::display {

// Whether a Bitmap is moved onto whole device pixels when drawn.
enum class PixelSnapping {
    never,
    always,
    auto_, // only while drawn unscaled and unrotated
};

} // namespace platform::display
