#include "platform/display/Argb.h"

#include "platform/geom/ColorTransform.h"

namespace platform::display {

namespace {

std::uint32_t scaleChannel(std::uint32_t pixel, int shift, std::uint32_t alpha) {
    return (((pixel >> shift) & 0xFFu) * alpha + 127u) / 255u << shift;
}

std::uint32_t unscaleChannel(std::uint32_t pixel, int shift, std::uint32_t alpha) {
    const std::uint32_t v = (((pixel >> shift) & 0xFFu) * 255u + alpha / 2u) / alpha;
    return (v > 255u ? 255u : v) << shift;
}

} // namespace

std::uint32_t Argb::premultiply(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 255u) {
        return argb;
    }
    return (alpha << 24) | scaleChannel(argb, 16, alpha) | scaleChannel(argb, 8, alpha) | scaleChannel(argb, 0, alpha);
}

std::uint32_t Argb::unpremultiply(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 255u) {
        return pixel;
    }
    if (alpha == 0u) {
        return 0u;
    }
    return (alpha << 24) | unscaleChannel(pixel, 16, alpha) | unscaleChannel(pixel, 8, alpha) |
           unscaleChannel(pixel, 0, alpha);
}

void Argb::transform(std::uint32_t* pixels, int count, const geom::ColorTransform& ct) {
    for (int i = 0; i < count; ++i) {
        pixels[i] = premultiply(ct.transformArgb(unpremultiply(pixels[i])));
    }
}

} // namespace platform::display
