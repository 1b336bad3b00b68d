#include "platform/filters/AlphaShadow.h"

#include "platform/display/BitmapData.h"
#include "platform/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace platform::filters {

namespace {

int wholeOffset(double v) { return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -4096.0, 4096.0))) : 0; }

double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// The source plane: alpha, or its inverse for an inner effect, moved by (dx, dy). Outside the
// bitmap counts as "no object".
std::vector<std::uint8_t> shiftedPlane(std::span<const std::uint32_t> pixels, int width, int height, int dx, int dy,
                                       bool invert) {
    std::vector<std::uint8_t> plane(pixels.size(), invert ? 255 : 0);
    for (int y = 0; y < height; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= height) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int sx = x - dx;
            if (sx < 0 || sx >= width) {
                continue;
            }
            const auto a = static_cast<std::uint8_t>(pixels[static_cast<std::size_t>(sy) * width + sx] >> 24);
            plane[static_cast<std::size_t>(y) * width + x] = invert ? static_cast<std::uint8_t>(255 - a) : a;
        }
    }
    return plane;
}

std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

std::uint32_t pack(double a, double r, double g, double b) {
    const auto to8 = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const std::uint32_t alpha = to8(a);
    const auto limit = [alpha](std::uint32_t c) { return std::min(c, alpha); };
    return (alpha << 24) | (limit(to8(r)) << 16) | (limit(to8(g)) << 8) | limit(to8(b));
}

}  // namespace

int AlphaShadow::passes() const { return std::clamp(quality, 0, 15); }

geom::Rectangle AlphaShadow::affectedRect(const geom::Rectangle& source) const {
    if (inner || source.isEmpty()) {
        return source;
    }
    const int padX = BoxBlur::radius(blurX) * passes();
    const int padY = BoxBlur::radius(blurY) * passes();
    geom::Rectangle shadow = source;
    shadow.offset(wholeOffset(offsetX), wholeOffset(offsetY));
    shadow.inflate(padX, padY);
    return (hideObject || knockout) ? shadow : source.unionWith(shadow);
}

void AlphaShadow::apply(display::BitmapData& target) const {
    const int width = target.width();
    const int height = target.height();
    const std::span<std::uint32_t> pixels = target.pixels();
    if (pixels.empty()) {
        return;
    }
    std::vector<std::uint8_t> plane =
        shiftedPlane(pixels, width, height, wholeOffset(offsetX), wholeOffset(offsetY), inner);
    BoxBlur::blur(plane, width, height, BoxBlur::radius(blurX), BoxBlur::radius(blurY), passes());

    const double gain = std::isfinite(strength) ? std::clamp(strength, 0.0, 255.0) : 0.0;
    const double opacity = unit(alpha);
    const double red = channel(color, 16) / 255.0;
    const double green = channel(color, 8) / 255.0;
    const double blue = channel(color, 0) / 255.0;
    const bool keepObject = !knockout && !hideObject;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        const double objectAlpha = channel(p, 24) / 255.0;
        double shadowAlpha = std::min(1.0, plane[i] / 255.0 * gain) * opacity;
        if (inner) {
            shadowAlpha *= objectAlpha;  // inside the shape only
        } else if (knockout) {
            shadowAlpha *= 1.0 - objectAlpha;  // the part the object covers is cut out
        }
        // Outer: the object over its shadow. Inner: the shadow over the object, within its shape.
        const double under = inner ? (keepObject ? 1.0 - shadowAlpha : 0.0) : 1.0;
        const double over = inner ? 1.0 : (keepObject ? 1.0 - objectAlpha : 1.0);
        const double keep = keepObject ? under : 0.0;
        const double s = shadowAlpha * 255.0 * over;
        pixels[i] = pack(channel(p, 24) * keep + s, channel(p, 16) * keep + s * red, channel(p, 8) * keep + s * green,
                         channel(p, 0) * keep + s * blue);
    }
}

}  // namespace platform::filters
