/*
 * Keeps element names unique by checking before each insertion at the front, using exact, linear
 * searches.
 */
#include "quorvent/iso/composition/utils/CompositionGroup.h"

#include <algorithm>
#include <utility>

namespace quorvent::iso::composition::utils {

CompositionGroup::CompositionGroup(std::string name, const std::optional<std::vector<std::string>>& elements)
    : name(std::move(name)) {
    if (elements) {
        setElements(*elements);
    }
}

void CompositionGroup::setElements(const std::vector<std::string>& elements) {
    // Since each name goes to the front, the order is reversed: "a", "b", "a" ends as "b", "a".
    clear();
    for (const std::string& element : elements) {
        add(element);
    }
}

bool CompositionGroup::remove(std::string_view element) {
    const auto found = std::find(m_elements.begin(), m_elements.end(), element);
    if (found == m_elements.end()) {
        return false;
    }
    // Erasing one match is enough, because add lets no name in twice.
    m_elements.erase(found);
    return true;
}

bool CompositionGroup::contains(std::string_view element) const {
    return std::find(m_elements.begin(), m_elements.end(), element) != m_elements.end();
}

void CompositionGroup::add(const std::string& element) {
    if (!contains(element)) {
        m_elements.push_front(element);
    }
}

} // namespace quorvent::iso::composition::utils
