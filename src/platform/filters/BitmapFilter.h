#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <memory>

namespace platform::filters {

// A pixel effect run over a display object's rendered pixels (in device pixels, not scaled by the
// object's transform) or over a BitmapData by applyFilter. Display objects keep copies of their filters.
class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;

    [[nodiscard]] virtual std::shared_ptr<BitmapFilter> clone() const = 0;
    // The whole-pixel area the output covers for content lying within source.
    [[nodiscard]] virtual geom::Rectangle affectedRect(const geom::Rectangle& source) const = 0;
    // Where the output can differ when the content within `changed` does (an inner effect's too).
    [[nodiscard]] virtual geom::Rectangle spreadRect(const geom::Rectangle& changed) const = 0;
    // Where the content lies that the output within `area` is made from.
    [[nodiscard]] virtual geom::Rectangle sourceRect(const geom::Rectangle& area) const = 0;
    // Filters the bitmap in place; content closer to the edges than the growth of affectedRect is cut off.
    virtual void apply(display::BitmapData& target) const = 0;
};

} // namespace platform::filters
