#pragma once

#include "platform/display/Fwd.h"
#include "platform/filters/Fwd.h"

#include <memory>
#include <vector>

namespace platform::display {

// What an object's filters made of its drawn pixels, kept while the object draws the same pixels: a filter
// costs far more than the drawing (a glow blurs every pixel several times), and most filtered objects, such
// as labels, look the same frame after frame. Whoever changes the filters clears it.
class FilteredLayer {
public:
    using FilterList = std::vector<std::shared_ptr<filters::BitmapFilter>>;

    // The filters' output for `drawn`: the kept one when `drawn` holds the pixels filtered last time.
    std::shared_ptr<const BitmapData> filter(std::shared_ptr<BitmapData> drawn, const FilterList& filters);
    void clear();

private:
    [[nodiscard]] bool holds(const BitmapData& drawn) const;

    std::shared_ptr<const BitmapData> m_drawn;
    std::shared_ptr<const BitmapData> m_filtered;
};

} // namespace platform::display
