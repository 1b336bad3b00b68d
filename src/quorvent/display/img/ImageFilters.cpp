/*
 * Keeps an ordered list of filters, compared by pointer, and sends the list to its listeners after
 * an edit.
 */
#include "quorvent/display/img/ImageFilters.h"

#include <algorithm>

namespace quorvent::display::img {

void ImageFilters::set(const FilterList& filters) {
    m_filters = filters;
    // Sent even when the new list equals the old one.
    changed.dispatch(m_filters);
}

void ImageFilters::remove(const Filter& filter) {
    const auto found = std::find(m_filters.begin(), m_filters.end(), filter);
    if (found == m_filters.end()) {
        return;
    }
    // Only the first match goes; a duplicate brought in by set stays.
    m_filters.erase(found);
    changed.dispatch(m_filters);
}

void ImageFilters::release() {
    changed.removeAll();
    m_filters.clear();
}

void ImageFilters::add(const Filter& filter) {
    if (filter == nullptr || std::find(m_filters.begin(), m_filters.end(), filter) != m_filters.end()) {
        return;
    }
    m_filters.push_back(filter);
    changed.dispatch(m_filters);
}

} // namespace quorvent::display::img
