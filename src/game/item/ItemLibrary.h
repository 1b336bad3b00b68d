#pragma once

#include "game/item/Fwd.h"
#include "quorvent/tools/container/TextHash.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace item {

// Every item the running scenario has declared, one per identifier: the first declaration stays for the
// whole run. Items are never removed.
class ItemLibrary {
public:
    // False, with a warning, when the identifier is already taken; the item must not be null.
    bool add(std::shared_ptr<const Item> item);
    [[nodiscard]] bool exists(std::string_view id) const;
    // Null when nothing is registered under the identifier.
    [[nodiscard]] std::shared_ptr<const Item> get(std::string_view id) const;
    // In no particular order.
    [[nodiscard]] std::vector<std::string> getIds() const;
    [[nodiscard]] std::vector<std::shared_ptr<const Item>> iterator() const;

private:
    quorvent::tools::container::TextMap<std::shared_ptr<const Item>> m_items;
};

} // namespace item
