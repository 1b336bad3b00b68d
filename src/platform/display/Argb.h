#pragma once

#include "platform/geom/Fwd.h"

#include <cstdint>

namespace platform::display {

// Conversions between un-premultiplied 0xAARRGGBB colours and the premultiplied pixels that cairo
// and pixman store (same byte layout, colour channels already multiplied by alpha).
class Argb {
public:
    static std::uint32_t premultiply(std::uint32_t argb);
    // A fully transparent pixel gives 0.
    static std::uint32_t unpremultiply(std::uint32_t pixel);
    // Transforms `count` premultiplied pixels in place.
    static void transform(std::uint32_t* pixels, int count, const geom::ColorTransform& ct);
};

} // namespace platform::display
