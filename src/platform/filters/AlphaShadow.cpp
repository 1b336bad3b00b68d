/*
 * Draws a shadow or glow into a bitmap in place. apply() copies the object's alpha into a padded
 * 8-bit plane moved by the offset, has BoxBlur soften it, then blends the tinted result with the
 * original pixels as premultiplied colour. The three rectangle methods predict which pixels that
 * work touches or reads without running it. They share wholeOffset(), BoxBlur::radius() and
 * passes() with apply(), so a change to rounding or reach has to stay common to both sides.
 */
#include "platform/filters/AlphaShadow.h"

#include "platform/display/BitmapData.h"
#include "platform/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace platform::filters {

namespace {

// Clamps before rounding so that the conversion to int stays in range; NaN and infinities mean no
// offset. Halves round away from zero, 2.5 to 3 and -2.5 to -3, so negating the result mirrors the
// shift exactly.
int wholeOffset(double v) {
    return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -4096.0, 4096.0))) : 0;
}

// Infinity gives 0 here, not 1, just as NaN does.
double unit(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

// The source plane with a border of (padX, padY): alpha, or its inverse for an inner effect, moved
// by (dx, dy). Outside the bitmap counts as "no object", so the blur of an inner effect sees it.
std::vector<std::uint8_t> shiftedPlane(std::span<const std::uint32_t> pixels, int width, int height, int padX, int padY,
                                       int dx, int dy, bool invert) {
    const int planeWidth = width + 2 * padX;
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(planeWidth) * (height + 2 * padY), invert ? 255 : 0);
    for (int y = 0; y < height; ++y) {
        const int py = y + padY + dy;
        for (int x = 0; x < width; ++x) {
            const int px = x + padX + dx;
            // Dropping these loses nothing visible: a sample past the padding is further from the
            // bitmap than the blur can carry it.
            if (px < 0 || py < 0 || px >= planeWidth || py >= height + 2 * padY) {
                continue;
            }
            const auto a = static_cast<std::uint8_t>(pixels[static_cast<std::size_t>(y) * width + x] >> 24);
            plane[static_cast<std::size_t>(py) * planeWidth + px] = invert ? static_cast<std::uint8_t>(255 - a) : a;
        }
    }
    return plane;
}

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFFu;
}

// Rounds alpha first, then caps the colours at it, because a premultiplied colour may not exceed
// its alpha: red 120 with alpha 100 is stored as 100.
std::uint32_t pack(double a, double r, double g, double b) {
    const auto to8 = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const std::uint32_t alpha = to8(a);
    const auto limit = [alpha](std::uint32_t c) { return std::min(c, alpha); };
    return (alpha << 24) | (limit(to8(r)) << 16) | (limit(to8(g)) << 8) | limit(to8(b));
}

} // namespace

// 0 means no blur at all, which also makes the padding and the growth 0.
int AlphaShadow::passes() const {
    return std::clamp(quality, 0, 15);
}

// Reach adds up over the passes: blurX 6 has radius 3, so quality 2 grows the rectangle by 3 * 2 =
// 6 pixels on the left and right.
geom::Rectangle AlphaShadow::shadowOf(const geom::Rectangle& rect, int dx, int dy) const {
    geom::Rectangle shadow = rect;
    shadow.offset(dx, dy);
    shadow.inflate(BoxBlur::radius(blurX) * passes(), BoxBlur::radius(blurY) * passes());
    return shadow;
}

// An inner effect is multiplied by the object's alpha, so it cannot leave the source area. With
// the object hidden or knocked out, its own area drops out of the result except where the shadow
// falls.
geom::Rectangle AlphaShadow::affectedRect(const geom::Rectangle& source) const {
    if (inner || source.isEmpty()) {
        return source;
    }
    const geom::Rectangle shadow = shadowOf(source, wholeOffset(offsetX), wholeOffset(offsetY));
    return (hideObject || knockout) ? shadow : source.unionWith(shadow);
}

// Keeps the changed area itself whatever the flags, since the object's alpha at a pixel also masks
// or covers the shadow there.
geom::Rectangle AlphaShadow::spreadRect(const geom::Rectangle& changed) const {
    if (changed.isEmpty()) {
        return changed;
    }
    return changed.unionWith(shadowOf(changed, wholeOffset(offsetX), wholeOffset(offsetY)));
}

// Looks backwards, hence the negated offset: with an offset of 3, output at x = 10 takes its
// shadow from around x = 7. The blur is symmetric, so the growth is the same both ways.
geom::Rectangle AlphaShadow::sourceRect(const geom::Rectangle& area) const {
    if (area.isEmpty()) {
        return area;
    }
    return area.unionWith(shadowOf(area, -wholeOffset(offsetX), -wholeOffset(offsetY)));
}

void AlphaShadow::apply(display::BitmapData& target) const {
    const int width = target.width();
    const int height = target.height();
    const std::span<std::uint32_t> pixels = target.pixels();
    if (pixels.empty()) {
        return;
    }
    const int radiusX = BoxBlur::radius(blurX);
    const int radiusY = BoxBlur::radius(blurY);
    // Just enough padding for the blur's full reach, so the zeros BoxBlur assumes beyond the plane
    // do not get as far as the visible pixels, even where an inner effect fills the border with
    // 255.
    const int padX = radiusX * passes();
    const int padY = radiusY * passes();
    const int planeWidth = width + 2 * padX;
    // The alpha must be copied out before the loop below, which overwrites the pixels it comes
    // from.
    std::vector<std::uint8_t> plane =
        shiftedPlane(pixels, width, height, padX, padY, wholeOffset(offsetX), wholeOffset(offsetY), inner);
    BoxBlur::blur(plane, planeWidth, height + 2 * padY, radiusX, radiusY, passes());

    const double gain = std::isfinite(strength) ? std::clamp(strength, 0.0, 255.0) : 0.0;
    const double opacity = unit(alpha);
    const double red = channel(color, 16) / 255.0;
    const double green = channel(color, 8) / 255.0;
    const double blue = channel(color, 0) / 255.0;
    const bool keepObject = !knockout && !hideObject;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        const auto x = static_cast<int>(i % static_cast<std::size_t>(width));
        const auto y = static_cast<int>(i / static_cast<std::size_t>(width));
        const std::uint8_t spread = plane[static_cast<std::size_t>(y + padY) * planeWidth + x + padX];
        const double objectAlpha = channel(p, 24) / 255.0;
        // Strength saturates before opacity applies: spread 128 at strength 2 reaches 1.0, and
        // alpha 0.5 then makes it 0.5.
        double shadowAlpha = std::min(1.0, spread / 255.0 * gain) * opacity;
        if (inner) {
            shadowAlpha *= objectAlpha; // inside the shape only
        } else if (knockout) {
            shadowAlpha *= 1.0 - objectAlpha; // the part the object covers is cut out
        }
        // Outer: the object over its shadow. Inner: the shadow over the object, within its shape.
        const double under = inner ? (keepObject ? 1.0 - shadowAlpha : 0.0) : 1.0;
        // For an outer effect the object hides its share of the shadow: object alpha 153 (0.6)
        // over shadow alpha 0.5 gives s = 0.5 * 255 * 0.4 = 51, and a final alpha of 153 + 51 =
        // 204. When the object is not kept, keep is 0 and the shadow alone is written.
        const double over = inner ? 1.0 : (keepObject ? 1.0 - objectAlpha : 1.0);
        const double keep = keepObject ? under : 0.0;
        const double s = shadowAlpha * 255.0 * over;
        pixels[i] = pack(channel(p, 24) * keep + s, channel(p, 16) * keep + s * red, channel(p, 8) * keep + s * green,
                         channel(p, 0) * keep + s * blue);
    }
}

} // namespace platform::filters
