#include "game/item/Inventory.h"

#include <algorithm>

namespace item {

bool Inventory::add(const std::shared_ptr<const Item>& item) {
    if (has(item)) {
        return false;
    }
    m_items.push_back(item);
    added.dispatch(item);
    return true;
}

bool Inventory::remove(const std::shared_ptr<const Item>& item) {
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end()) {
        return false;
    }
    // The argument may be an element of m_items itself: keep the item past the erase.
    const std::shared_ptr<const Item> taken = item;
    m_items.erase(found);
    removed.dispatch(taken);
    return true;
}

bool Inventory::has(const std::shared_ptr<const Item>& item) const {
    return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

} // namespace item
