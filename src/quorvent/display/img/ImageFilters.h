#pragma once

#include "platform/display/DisplayObject.h"
#include "quorvent/signals/Signal.h"

#include <memory>
#include <span>

namespace quorvent::display::img {

// The bitmap filters drawn with an entity's image, in the order they apply. Pooled: `release` readies the
// list for the next owner.
class ImageFilters {
public:
    using Filter = std::shared_ptr<platform::filters::BitmapFilter>;
    using FilterList = platform::display::DisplayObject::FilterList;

    // The list itself, after every change made by add, remove or set.
    signals::Signal1<FilterList> changed;

    // Replaces the list by a copy of `filters`, duplicates included.
    void set(const FilterList& filters);
    // Nothing happens, and nothing is dispatched, for a filter that is not held.
    void remove(const Filter& filter);
    // Drops every listener, then empties the list, telling nobody.
    void release();
    [[nodiscard]] std::span<const Filter> iterator() const { return m_filters; }
    [[nodiscard]] const FilterList& get() const { return m_filters; }
    [[nodiscard]] bool empty() const { return m_filters.empty(); }
    // Appends a filter not yet held (the same object); null and a filter already held change nothing.
    void add(const Filter& filter);

private:
    FilterList m_filters;
};

} // namespace quorvent::display::img
