/*
 * Carries a rectangle through a list of filters to learn which pixels matter. extent() and
 * spread() follow the filters in running order, while sources() walks back from the output.
 * Rounding to whole pixels after each step feeds the next filter whole-pixel areas.
 */
#include "platform/filters/FilterChain.h"

#include "platform/filters/BitmapFilter.h"

namespace platform::filters {

geom::Rectangle FilterChain::extent(Filters filters, const geom::Rectangle& drawn) {
    geom::Rectangle area = drawn.pixelBounds();
    for (const auto& filter : filters) {
        // The union keeps the filter's input area, which affectedRect() may leave out when the
        // object is hidden.
        area = area.unionWith(filter->affectedRect(area).pixelBounds());
    }
    return area;
}

geom::Rectangle FilterChain::spread(Filters filters, const geom::Rectangle& changed) {
    geom::Rectangle area = changed.pixelBounds();
    for (const auto& filter : filters) {
        area = filter->spreadRect(area).pixelBounds();
    }
    return area;
}

geom::Rectangle FilterChain::sources(Filters filters, const geom::Rectangle& area) {
    geom::Rectangle read = area.pixelBounds();
    // Last filter first: what it reads is what the one before it must have produced.
    for (auto filter = filters.rbegin(); filter != filters.rend(); ++filter) {
        read = (*filter)->sourceRect(read).pixelBounds();
    }
    return read;
}

} // namespace platform::filters
