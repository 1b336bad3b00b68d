#pragma once

#include "game/item/Fwd.h"
#include "quorvent/signals/Signal.h"

#include <memory>
#include <span>
#include <vector>

namespace item {

// The items the player carries, in the order they were added (the order the inventory screen shows).
// An item is carried at most once; items are compared by identity. Listeners of `added` and `removed`
// run inside add and remove, after the change.
class Inventory {
public:
    quorvent::signals::Signal1<std::shared_ptr<const Item>> removed;
    quorvent::signals::Signal1<std::shared_ptr<const Item>> added;

    // False, with nothing dispatched, for an item already carried.
    bool add(const std::shared_ptr<const Item>& item);
    // False, with nothing dispatched, for an item not carried.
    bool remove(const std::shared_ptr<const Item>& item);
    [[nodiscard]] bool has(const std::shared_ptr<const Item>& item) const;
    [[nodiscard]] bool isEmpty() const { return m_items.empty(); }
    [[nodiscard]] std::span<const std::shared_ptr<const Item>> iterator() const { return m_items; }

private:
    std::vector<std::shared_ptr<const Item>> m_items;
};

} // namespace item
