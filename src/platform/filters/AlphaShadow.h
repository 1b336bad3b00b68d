#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>

namespace platform::filters {

// The pixel work shared by the glow and the drop shadow: the object's alpha (or its inverse for an
// inner effect), moved by an offset, box-blurred, scaled by strength, coloured, then combined with
// the object.
class AlphaShadow {
public:
    std::uint32_t color = 0;
    double alpha = 1.0;
    double blurX = 0.0;
    double blurY = 0.0;
    double strength = 1.0;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;
    double offsetX = 0.0;
    double offsetY = 0.0;

    [[nodiscard]] geom::Rectangle affectedRect(const geom::Rectangle& source) const;
    // Where the output reads the content within `changed`, and where it reads what it shows within `area`: the
    // shadow's plane, moved and blurred, and the object's own pixels, inside or out.
    [[nodiscard]] geom::Rectangle spreadRect(const geom::Rectangle& changed) const;
    [[nodiscard]] geom::Rectangle sourceRect(const geom::Rectangle& area) const;
    void apply(display::BitmapData& target) const;

private:
    [[nodiscard]] int passes() const;
    // rect moved by (dx, dy) whole pixels and grown by the blur.
    [[nodiscard]] geom::Rectangle shadowOf(const geom::Rectangle& rect, int dx, int dy) const;
};

} // namespace platform::filters
