/*
 * Turns the filter's settings into an AlphaShadow and hands it the work. The shadow is rebuilt on
 * every call, so a changed field takes effect at the next one and there is no cached state to
 * refresh.
 */
#include "platform/filters/DropShadowFilter.h"

#include "platform/filters/AlphaShadow.h"

#include <cmath>
#include <numbers>

namespace platform::filters {

AlphaShadow DropShadowFilter::shadow() const {
    AlphaShadow s;
    const double radians = angle * std::numbers::pi / 180.0;
    s.offsetX = distance * std::cos(radians);
    s.offsetY = distance * std::sin(radians);
    s.color = color;
    s.alpha = alpha;
    s.blurX = blurX;
    s.blurY = blurY;
    s.strength = strength;
    s.quality = quality;
    s.inner = inner;
    s.knockout = knockout;
    s.hideObject = hideObject;
    return s;
}

std::shared_ptr<BitmapFilter> DropShadowFilter::clone() const {
    return std::make_shared<DropShadowFilter>(*this);
}

geom::Rectangle DropShadowFilter::affectedRect(const geom::Rectangle& source) const {
    return shadow().affectedRect(source);
}

geom::Rectangle DropShadowFilter::spreadRect(const geom::Rectangle& changed) const {
    return shadow().spreadRect(changed);
}

geom::Rectangle DropShadowFilter::sourceRect(const geom::Rectangle& area) const {
    return shadow().sourceRect(area);
}

void DropShadowFilter::apply(display::BitmapData& target) const {
    shadow().apply(target);
}

} // namespace platform::filters
