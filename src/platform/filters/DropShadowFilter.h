/*
 * Holds the settings of a drop shadow as plain public fields and offers them through the
 * BitmapFilter interface. The fields are stored unchecked; limits are applied when AlphaShadow
 * uses them. Every area query and apply() goes through shadow(), which keeps the predicted areas
 * in step with the drawing.
 */
#pragma once

#include "platform/filters/BitmapFilter.h"
#include "platform/filters/Fwd.h"

#include <cstdint>

namespace platform::filters {

// The object's shadow, blurred and moved by distance along angle (degrees, 0 = right, 90 = down).
class DropShadowFilter : public BitmapFilter {
public:
    double distance = 4.0;
    double angle = 45.0;
    // The low 24 bits are used as red, green and blue; opacity comes from alpha.
    std::uint32_t color = 0x000000;
    double alpha = 1.0;
    // Full width of the blur: 4 means a radius of 2 pixels per pass.
    double blurX = 4.0;
    double blurY = 4.0;
    double strength = 1.0;
    // Number of blur passes, limited to 0..15 in use.
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    // Leaves the whole shadow, even beneath the object, where knockout cuts the object's shape out
    // of it.
    bool hideObject = false;

    DropShadowFilter() = default;
    // Not explicit, so a lone number converts to a filter with that distance.
    DropShadowFilter(double pdistance, double pangle = 45.0, std::uint32_t pcolor = 0, double palpha = 1.0,
                     double pblurX = 4.0, double pblurY = 4.0, double pstrength = 1.0, int pquality = 1,
                     bool pinner = false, bool pknockout = false, bool phideObject = false)
        : distance(pdistance),
          angle(pangle),
          color(pcolor),
          alpha(palpha),
          blurX(pblurX),
          blurY(pblurY),
          strength(pstrength),
          quality(pquality),
          inner(pinner),
          knockout(pknockout),
          hideObject(phideObject) {}

    [[nodiscard]] std::shared_ptr<BitmapFilter> clone() const override;
    [[nodiscard]] geom::Rectangle affectedRect(const geom::Rectangle& source) const override;
    [[nodiscard]] geom::Rectangle spreadRect(const geom::Rectangle& changed) const override;
    [[nodiscard]] geom::Rectangle sourceRect(const geom::Rectangle& area) const override;
    void apply(display::BitmapData& target) const override;

private:
    [[nodiscard]] AlphaShadow shadow() const;
};

} // namespace platform::filters
