/*
 * Holds the settings of a glow as plain public fields behind the BitmapFilter interface. Values
 * are kept as given and limited when AlphaShadow uses them. Both the area queries and apply()
 * derive from shadow(), so they see the same settings.
 */
#pragma once

#include "platform/filters/BitmapFilter.h"
#include "platform/filters/Fwd.h"

#include <cstdint>

namespace platform::filters {

// A soft halo of one colour around (or, inner, inside) the object's shape; knockout hides the object
// and keeps only the glow.
class GlowFilter : public BitmapFilter {
public:
    std::uint32_t color = 0xFF0000;
    double alpha = 1.0;
    // 6 means a radius of 3, so at the default quality the glow reaches 3 pixels to each side.
    double blurX = 6.0;
    double blurY = 6.0;
    // Multiplies the blurred coverage before it saturates: at 2, a coverage of 64 acts as 128, and
    // 128 or more is solid.
    double strength = 2.0;
    int quality = 1;
    bool inner = false;
    bool knockout = false;

    GlowFilter() = default;
    // Not explicit, so a lone integer converts to a glow of that colour.
    GlowFilter(std::uint32_t pcolor, double palpha = 1.0, double pblurX = 6.0, double pblurY = 6.0,
               double pstrength = 2.0, int pquality = 1, bool pinner = false, bool pknockout = false)
        : color(pcolor),
          alpha(palpha),
          blurX(pblurX),
          blurY(pblurY),
          strength(pstrength),
          quality(pquality),
          inner(pinner),
          knockout(pknockout) {}

    [[nodiscard]] std::shared_ptr<BitmapFilter> clone() const override;
    [[nodiscard]] geom::Rectangle affectedRect(const geom::Rectangle& source) const override;
    [[nodiscard]] geom::Rectangle spreadRect(const geom::Rectangle& changed) const override;
    [[nodiscard]] geom::Rectangle sourceRect(const geom::Rectangle& area) const override;
    void apply(display::BitmapData& target) const override;

private:
    [[nodiscard]] AlphaShadow shadow() const;
};

} // namespace platform::filters
