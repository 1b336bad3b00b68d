/*
 * Registers items in a map keyed by each item's own id, which the lookups and listings then read.
 */
#include "game/item/ItemLibrary.h"

#include "game/item/Item.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace item {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

// A second item with the id "key" is dropped, and get("key") goes on returning the first.
bool ItemLibrary::add(std::shared_ptr<const Item> item) {
    if (m_items.contains(item->id)) {
        Monitoring::log(Criticality::warning,
                        formatText("Item with id {} already exists, new item is ignored.", inQuotes(item->id)), "item");
        return false;
    }
    // The key is copied out first, so it does not depend on the pointer given up in the next line.
    const std::string id = item->id;
    m_items.emplace(id, std::move(item));
    return true;
}

bool ItemLibrary::exists(std::string_view id) const {
    return m_items.find(id) != m_items.end();
}

std::shared_ptr<const Item> ItemLibrary::get(std::string_view id) const {
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second;
}

std::vector<std::string> ItemLibrary::getIds() const {
    std::vector<std::string> ids;
    ids.reserve(m_items.size());
    for (const auto& [id, item] : m_items) {
        ids.push_back(id);
    }
    return ids;
}

// The result holds its own shared pointers, so it stays usable if the library grows while a caller
// walks through it.
std::vector<std::shared_ptr<const Item>> ItemLibrary::iterator() const {
    std::vector<std::shared_ptr<const Item>> items;
    items.reserve(m_items.size());
    for (const auto& [id, item] : m_items) {
        items.push_back(item);
    }
    return items;
}

} // namespace item
