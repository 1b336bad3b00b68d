#include "quorvent/core/EntityNames.h"

#include "quorvent/core/entity/Entity.h"
#include "quorvent/tools/container/TextHash.h"

#include <algorithm>
#include <utility>

namespace quorvent::core {

using entity::Entity;

namespace {
constexpr std::size_t firstSlots = 16;
} // namespace

const EntityNames::EntityPtr* EntityNames::find(std::string_view name) const {
    return find(name, tools::container::TextHash{}(name));
}

const EntityNames::EntityPtr* EntityNames::find(std::string_view name, std::size_t hash) const {
    if (m_size == 0) {
        return nullptr;
    }
    const std::size_t slot = probe(name, hash);
    return m_slots[slot].at == free ? nullptr : &m_entries[m_slots[slot].at].entity;
}

bool EntityNames::add(const EntityPtr& entity) {
    const std::size_t hash = entity->nameHash();
    makeRoom();
    // One walk: the slot holding the name, or the free one ending its run, where the entity goes.
    const std::size_t slot = probe(entity->name(), hash);
    if (m_slots[slot].at != free) {
        return false;
    }
    const auto at = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back(Entry{hash, entity});
    m_slots[slot] = Slot{static_cast<std::uint32_t>(hash), at};
    ++m_size;
    return true;
}

bool EntityNames::holds(const Entity& entity, std::size_t nameHash) const {
    return slotOf(entity, nameHash) != noSlot;
}

EntityNames::EntityPtr EntityNames::remove(const Entity& entity) {
    const std::size_t slot = slotOf(entity, entity.nameHash());
    if (slot == noSlot) {
        return nullptr;
    }
    const std::uint32_t at = m_slots[slot].at;
    unplace(slot);
    EntityPtr share = std::move(m_entries[at].entity);
    --m_size;
    // Holes at the end go at once; all of them once the last entity left.
    while (!m_entries.empty() && m_entries.back().entity == nullptr) {
        m_entries.pop_back();
    }
    if (m_size == 0) {
        m_entries.clear();
    }
    return share;
}

void EntityNames::rename(const Entity& entity, std::size_t previousHash) {
    const std::size_t slot = slotOf(entity, previousHash);
    if (slot == noSlot) {
        return;
    }
    const std::uint32_t at = m_slots[slot].at;
    unplace(slot);
    m_entries[at].hash = entity.nameHash();
    place(entity.nameHash(), at);
}

std::size_t EntityNames::probe(std::string_view name, std::size_t hash) const {
    const auto low = static_cast<std::uint32_t>(hash);
    std::size_t slot = home(low);
    for (; m_slots[slot].at != free; slot = next(slot)) {
        if (m_slots[slot].hash != low) {
            continue;
        }
        const Entry& entry = m_entries[m_slots[slot].at];
        if (entry.hash == hash && entry.entity->name() == name) {
            break;
        }
    }
    return slot;
}

std::size_t EntityNames::slotOf(const Entity& entity, std::size_t hash) const {
    if (m_size == 0) {
        return noSlot;
    }
    const auto low = static_cast<std::uint32_t>(hash);
    for (std::size_t slot = home(low); m_slots[slot].at != free; slot = next(slot)) {
        if (m_slots[slot].hash != low) {
            continue;
        }
        const Entry& entry = m_entries[m_slots[slot].at];
        if (entry.entity.get() == &entity && entry.hash == hash) {
            return slot;
        }
    }
    return noSlot;
}

void EntityNames::place(std::size_t hash, std::uint32_t at) {
    const auto low = static_cast<std::uint32_t>(hash);
    std::size_t slot = home(low);
    while (m_slots[slot].at != free) {
        slot = next(slot);
    }
    m_slots[slot] = Slot{low, at};
}

void EntityNames::unplace(std::size_t slot) {
    // Linear probing without tombstones: a later slot of the same run moves back into the gap unless its
    // home lies cyclically between the gap and it.
    std::size_t gap = slot;
    for (std::size_t probe = next(gap); m_slots[probe].at != free; probe = next(probe)) {
        const std::size_t wanted = home(m_slots[probe].hash);
        const bool staysPut = gap <= probe ? gap < wanted && wanted <= probe : gap < wanted || wanted <= probe;
        if (!staysPut) {
            m_slots[gap] = m_slots[probe];
            gap = probe;
        }
    }
    m_slots[gap] = Slot{};
}

void EntityNames::makeRoom() {
    const std::size_t holes = m_entries.size() - m_size;
    if (m_entries.size() == m_entries.capacity() && holes > 0 && holes * 2 >= m_entries.size()) {
        std::erase_if(m_entries, [](const Entry& entry) { return entry.entity == nullptr; });
        reindex(m_slots.size());
    }
    if ((m_size + 1) * 4 > m_slots.size() * 3) {
        reindex(std::max(firstSlots, m_slots.size() * 2));
    }
}

void EntityNames::reindex(std::size_t slotCount) {
    m_slots.assign(slotCount, Slot{});
    for (std::size_t at = 0; at < m_entries.size(); ++at) {
        if (m_entries[at].entity != nullptr) {
            place(m_entries[at].hash, static_cast<std::uint32_t>(at));
        }
    }
}

} // namespace quorvent::core
