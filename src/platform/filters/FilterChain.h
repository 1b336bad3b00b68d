#pragma once

#include "platform/filters/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <memory>
#include <span>

namespace platform::filters {

// Areas through a display object's filters, each running over what the ones before it made, in whole pixels.
class FilterChain {
public:
    using Filters = std::span<const std::shared_ptr<BitmapFilter>>;

    // What the filters read and write of content drawn within `drawn`: the content's area with what each adds.
    [[nodiscard]] static geom::Rectangle extent(Filters filters, const geom::Rectangle& drawn);
    // Where the output can differ when the content within `changed` does.
    [[nodiscard]] static geom::Rectangle spread(Filters filters, const geom::Rectangle& changed);
    // Where the content lies that the output within `area` is made from.
    [[nodiscard]] static geom::Rectangle sources(Filters filters, const geom::Rectangle& area);
};

} // namespace platform::filters
