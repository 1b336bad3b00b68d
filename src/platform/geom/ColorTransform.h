#pragma once

#include <cstdint>

namespace platform::geom {

// Per-channel multiplier and offset (offsets in 0..255 units), applied to un-premultiplied colours:
// channel' = clamp(channel * multiplier + offset).
class ColorTransform {
public:
    double redMultiplier = 1.0;
    double greenMultiplier = 1.0;
    double blueMultiplier = 1.0;
    double alphaMultiplier = 1.0;
    double redOffset = 0.0;
    double greenOffset = 0.0;
    double blueOffset = 0.0;
    double alphaOffset = 0.0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0.0, double go = 0.0, double bo = 0.0,
                   double ao = 0.0)
        : redMultiplier(rm),
          greenMultiplier(gm),
          blueMultiplier(bm),
          alphaMultiplier(am),
          redOffset(ro),
          greenOffset(go),
          blueOffset(bo),
          alphaOffset(ao) {}

    // 0xRRGGBB from the offsets; setting it makes the colour channels that solid colour.
    [[nodiscard]] std::uint32_t color() const;
    void setColor(std::uint32_t rgb);

    // Makes this "inner first, then this": the result applied to a colour equals
    // applying inner, then the former value of this.
    void concat(const ColorTransform& inner);

    [[nodiscard]] bool isIdentity() const { return *this == ColorTransform(); }
    // Changes nothing but the alpha multiplier.
    [[nodiscard]] bool isAlphaOnly() const;
    // Transforms one un-premultiplied 0xAARRGGBB colour.
    [[nodiscard]] std::uint32_t transformArgb(std::uint32_t argb) const;

    bool operator==(const ColorTransform&) const = default;
};

} // namespace platform::geom
