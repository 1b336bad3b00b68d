/*
 * Expresses a glow as an AlphaShadow without displacement and forwards the area queries and the
 * drawing to it. The shadow is built anew per call from the current fields.
 */
#include "platform/filters/GlowFilter.h"

#include "platform/filters/AlphaShadow.h"

namespace platform::filters {

// Offsets and hideObject keep their AlphaShadow defaults, so the halo spreads evenly around the
// object and the object stays unless knockout is set.
AlphaShadow GlowFilter::shadow() const {
    AlphaShadow s;
    s.color = color;
    s.alpha = alpha;
    s.blurX = blurX;
    s.blurY = blurY;
    s.strength = strength;
    s.quality = quality;
    s.inner = inner;
    s.knockout = knockout;
    return s;
}

std::shared_ptr<BitmapFilter> GlowFilter::clone() const {
    return std::make_shared<GlowFilter>(*this);
}

geom::Rectangle GlowFilter::affectedRect(const geom::Rectangle& source) const {
    return shadow().affectedRect(source);
}

geom::Rectangle GlowFilter::spreadRect(const geom::Rectangle& changed) const {
    return shadow().spreadRect(changed);
}

geom::Rectangle GlowFilter::sourceRect(const geom::Rectangle& area) const {
    return shadow().sourceRect(area);
}

void GlowFilter::apply(display::BitmapData& target) const {
    shadow().apply(target);
}

} // namespace platform::filters
