/*
 * Runs a drawn bitmap through the filters and keeps input and output, so that an equal drawing
 * gets the kept output back.
 */
#include "platform/display/FilteredLayer.h"

#include "platform/display/BitmapData.h"
#include "platform/filters/BitmapFilter.h"

#include <algorithm>
#include <utility>

namespace platform::display {

std::shared_ptr<const BitmapData> FilteredLayer::filter(std::shared_ptr<BitmapData> drawn, const FilterList& filters) {
    if (holds(*drawn)) {
        return m_filtered;
    }
    clear();
    std::shared_ptr<BitmapData> filtered = drawn->clone();
    // Without a copy to filter, the plain drawing is returned and nothing is kept, so the next
    // call tries again.
    if (filtered == nullptr) {
        return drawn;
    }
    for (const auto& each : filters) {
        each->apply(*filtered);
    }
    m_drawn = std::move(drawn);
    m_filtered = filtered;
    return filtered;
}

void FilteredLayer::clear() {
    m_drawn = nullptr;
    m_filtered = nullptr;
}

bool FilteredLayer::holds(const BitmapData& drawn) const {
    // Size counts too: 2x6 and 3x4 bitmaps have equally many pixels.
    if (m_drawn == nullptr || m_drawn->width() != drawn.width() || m_drawn->height() != drawn.height()) {
        return false;
    }
    const auto kept = m_drawn->pixels();
    const auto now = drawn.pixels();
    return std::equal(kept.begin(), kept.end(), now.begin(), now.end());
}

} // namespace platform::display
