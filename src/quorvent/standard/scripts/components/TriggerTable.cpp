/*
 * Keeps trigger actions in one list and finds them through an index of list places, probed slot by
 * slot. Lookup and insertion share slotOf, which gives either the slot of the two keys or the
 * empty slot where they belong. That search ends only because set and reserve keep the index at
 * least twice as long as the list, which leaves empty slots. Removing entries shifts the places
 * behind them, so the index must be rebuilt before the next search.
 */
#include "quorvent/standard/scripts/components/TriggerTable.h"

#include "quorvent/scripts/actions/Action.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::scripts::components {

using tools::container::fnv1a;

void TriggerTable::reserve(std::size_t triggers) {
    m_entries.reserve(m_entries.size() + triggers);
    // Sized by the list's capacity, not its count: a capacity of 20 asks for 40 slots, and the
    // doubling stops at 64.
    std::size_t slots = 16;
    while (slots < m_entries.capacity() * 2) {
        slots *= 2;
    }
    if (slots > m_index.size()) {
        rebuild(slots);
    }
}

void TriggerTable::set(std::string_view instance, std::string_view trigger, ActionPtr action) {
    // Grown before the search, since a rebuild would move the slot that `place` refers to. The
    // ninth entry finds 18 > 16 and doubles the index to 32.
    if ((m_entries.size() + 1) * 2 > m_index.size()) {
        rebuild(m_index.empty() ? 16 : m_index.size() * 2);
    }
    const std::size_t hash = hashOf(instance, trigger);
    std::uint32_t& place = m_index[slotOf(instance, trigger, hash)];
    if (place != none) {
        m_entries[place].action = std::move(action);
        return;
    }
    place = static_cast<std::uint32_t>(m_entries.size());
    m_entries.emplace_back(instance, trigger, std::move(action), hash);
}

void TriggerTable::replace(std::string_view instance, const tools::container::TextMap<ActionPtr>& triggers) {
    std::erase_if(m_entries, [instance](const Entry& entry) { return entry.instance == instance; });
    rebuild(m_index.size());
    for (const auto& [trigger, action] : triggers) {
        set(instance, trigger, action);
    }
}

TriggerTable::ActionPtr TriggerTable::find(std::string_view instance, std::string_view trigger) const {
    // An index never built has no slots, and slotOf would read past its end.
    if (m_entries.empty()) {
        return nullptr;
    }
    const std::uint32_t place = m_index[slotOf(instance, trigger, hashOf(instance, trigger))];
    return place == none ? nullptr : m_entries[place].action;
}

std::vector<std::string> TriggerTable::instances() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        keys.push_back(entry.instance);
    }
    std::ranges::sort(keys);
    // unique drops only equal neighbours, hence the sort before it.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::size_t TriggerTable::triggerCount(std::string_view instance) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(m_entries, [instance](const Entry& entry) { return entry.instance == instance; }));
}

std::size_t TriggerTable::hashOf(std::string_view instance, std::string_view trigger) {
    // The separator keeps ("ab", "c") and ("a", "bc") apart.
    return tools::container::foldedHash(fnv1a(trigger, fnv1a(std::string_view("\0", 1), fnv1a(instance))));
}

std::size_t TriggerTable::slotOf(std::string_view instance, std::string_view trigger, std::size_t hash) const {
    const std::size_t mask = m_index.size() - 1;
    std::size_t at = hash & mask;
    while (m_index[at] != none) {
        const Entry& entry = m_entries[m_index[at]];
        if (entry.hash == hash && entry.instance == instance && entry.trigger == trigger) {
            break;
        }
        at = (at + 1) & mask;
    }
    return at;
}

void TriggerTable::rebuild(std::size_t slots) {
    // At least 16 slots, because replace passes 0 for a table not yet filled.
    m_index.assign(std::max<std::size_t>(slots, 16), none);
    for (std::uint32_t place = 0; place < m_entries.size(); ++place) {
        const Entry& entry = m_entries[place];
        m_index[slotOf(entry.instance, entry.trigger, entry.hash)] = place;
    }
}

} // namespace quorvent::standard::scripts::components
