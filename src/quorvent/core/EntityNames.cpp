/*
 * Appends entities to a vector in registration order and finds them by name through an index
 * walked with linear probing. Counted names are appended without touching the index; find, rename
 * and an add that must search run indexPending first to catch up. Both ways of adding call
 * makeRoom before they append, and its check counts entries still waiting for a slot. occupy
 * writes an entry's place and slot back into its entity, which is how takeOut and rename reach
 * them without a search.
 */
#include "quorvent/core/EntityNames.h"

#include "quorvent/core/entity/Entity.h"

#include <algorithm>
#include <utility>

namespace quorvent::core {

using entity::Entity;

namespace {
constexpr std::size_t firstSlots = 16;
} // namespace

const EntityNames::EntityPtr* EntityNames::find(std::string_view name) const {
    return find(name, Entity::hashName(name));
}

const EntityNames::EntityPtr* EntityNames::find(std::string_view name, std::size_t hash) const {
    // Before the first add the index has no slots, and probe reads one at once.
    if (m_size == 0) {
        return nullptr;
    }
    indexPending();
    const std::size_t slot = probe(name, hash).found;
    return slot == noSlot ? nullptr : &m_entries[m_slots[slot].at].entity;
}

bool EntityNames::add(const EntityPtr& entity) {
    const std::size_t hash = entity->nameHash();
    if (entity->countedName() && !m_numberedByHand) {
        addCounted(entity, hash);
        return true;
    }
    makeRoom();
    const auto at = static_cast<std::uint32_t>(m_entries.size());
    indexPending();
    // One walk: the slot holding the name, or the one where the entity goes. A generated name is found by
    // its hash alone and stays unwritten.
    const Probe found = probe(Entity::hashTellsName(hash) ? std::string_view() : entity->name(), hash);
    if (found.found != noSlot) {
        return false;
    }
    // Once a name of the generated form comes in this way, a counted name may already be taken, so
    // later adds search too until the table empties.
    m_numberedByHand = m_numberedByHand || Entity::hashTellsName(hash);
    m_entries.push_back(Entry{hash, entity});
    occupy(found.vacant, hash, at);
    // The new entry already has its slot; with m_indexed left behind, indexPending would give it a
    // second one.
    m_indexed = m_entries.size();
    ++m_size;
    return true;
}

void EntityNames::addCounted(EntityPtr entity, std::size_t hash) {
    makeRoom();
    // Set here because ownsEntry needs it at once; the slot follows when indexPending reaches the
    // entry.
    entity->m_nameEntry = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back(Entry{hash, std::move(entity)});
    ++m_size;
}

bool EntityNames::holds(const Entity& entity, std::size_t nameHash) const {
    return ownsEntry(entity, nameHash);
}

EntityNames::EntityPtr EntityNames::remove(const Entity& entity) {
    return ownsEntry(entity, entity.nameHash()) ? takeOut(entity) : nullptr;
}

EntityNames::EntityPtr EntityNames::removeUnderAnyName(const Entity& entity) {
    const std::size_t at = entity.m_nameEntry;
    return at < m_entries.size() && ownsEntry(entity, m_entries[at].hash) ? takeOut(entity) : nullptr;
}

EntityNames::EntityPtr EntityNames::takeOut(const Entity& entity) {
    const std::uint32_t at = entity.m_nameEntry;
    // An entry still waiting for the index has no slot to mark, and m_nameSlot may hold an old
    // value.
    if (at < m_indexed) {
        giveUp(entity.m_nameSlot);
    }
    EntityPtr share = std::move(m_entries[at].entity);
    --m_size;
    // Holes at the end go at once; everything once the last entity left.
    while (!m_entries.empty() && m_entries.back().entity == nullptr) {
        m_entries.pop_back();
    }
    // With 5 entries indexed and the last one dropped, a limit left at 5 would make the next
    // append, at place 4, look indexed already.
    m_indexed = std::min(m_indexed, m_entries.size());
    if (m_size == 0) {
        m_entries.clear();
        m_indexed = 0;
        m_numberedByHand = false;
        // Paid for by the removals that gave the slots up: an index mostly given up is cleaned at once.
        if (m_givenUp * 8 >= m_slots.size()) {
            std::ranges::fill(m_slots, Slot{});
            m_givenUp = 0;
        }
    }
    return share;
}

void EntityNames::rename(const Entity& entity, std::size_t previousHash) {
    if (!ownsEntry(entity, previousHash)) {
        return;
    }
    // Must come before giveUp: an entry still pending gets here the slot that is then given up.
    indexPending();
    const std::uint32_t at = entity.m_nameEntry;
    giveUp(entity.m_nameSlot);
    m_entries[at].hash = entity.nameHash();
    m_numberedByHand = m_numberedByHand || Entity::hashTellsName(entity.nameHash());
    occupy(vacantSlot(static_cast<std::uint32_t>(entity.nameHash())), entity.nameHash(), at);
}

EntityNames::Probe EntityNames::probe(std::string_view name, std::size_t hash) const {
    const auto low = static_cast<std::uint32_t>(hash);
    Probe result;
    std::size_t slot = home(low);
    for (; m_slots[slot].at != free; slot = next(slot)) {
        const Slot& seen = m_slots[slot];
        if (seen.at == gone) {
            // Remembered, but the walk goes on: the name may stand further along, placed while
            // this slot was still in use.
            if (result.vacant == noSlot) {
                result.vacant = slot;
            }
            continue;
        }
        if (seen.hash != low) {
            continue;
        }
        const Entry& entry = m_entries[seen.at];
        if (entry.hash == hash && (Entity::hashTellsName(hash) || entry.entity->name() == name)) {
            result.found = slot;
            return result;
        }
    }
    if (result.vacant == noSlot) {
        result.vacant = slot;
    }
    return result;
}

bool EntityNames::ownsEntry(const Entity& entity, std::size_t hash) const {
    // The entry first: entries are met in the order they were registered, slots at random.
    const std::size_t at = entity.m_nameEntry;
    // An entity never registered has UINT32_MAX here and stops at this test. A place left from an
    // earlier registration may be in range, hence the comparison of addresses below.
    if (at >= m_entries.size()) {
        return false;
    }
    const Entry& entry = m_entries[at];
    return entry.entity.get() == &entity && entry.hash == hash;
}

void EntityNames::indexPending() const {
    for (; m_indexed < m_entries.size(); ++m_indexed) {
        const Entry& entry = m_entries[m_indexed];
        if (entry.entity != nullptr) {
            occupy(vacantSlot(static_cast<std::uint32_t>(entry.hash)), entry.hash,
                   static_cast<std::uint32_t>(m_indexed));
        }
    }
}

std::size_t EntityNames::vacantSlot(std::uint32_t hash) const {
    std::size_t slot = home(hash);
    // Places of entries are below gone, so both gone and free end the walk. No name is compared:
    // the caller must know that it is absent.
    while (m_slots[slot].at < gone) {
        slot = next(slot);
    }
    return slot;
}

void EntityNames::occupy(std::size_t slot, std::size_t hash, std::uint32_t at) const {
    if (m_slots[slot].at == gone) {
        --m_givenUp;
    }
    m_slots[slot] = Slot{static_cast<std::uint32_t>(hash), at};
    Entity& entity = *m_entries[at].entity;
    entity.m_nameEntry = at;
    entity.m_nameSlot = static_cast<std::uint32_t>(slot);
}

void EntityNames::giveUp(std::size_t slot) {
    // Marked, not closed: the slots of the entries further along the run stay where their entities know
    // them.
    m_slots[slot].at = gone;
    ++m_givenUp;
}

void EntityNames::makeRoomNow() {
    const std::size_t holes = m_entries.size() - m_size;
    // A full vector of 16 entries with 8 holes is closed up; with 7 holes the next push_back grows
    // it instead.
    if (m_entries.size() == m_entries.capacity() && holes > 0 && holes * 2 >= m_entries.size()) {
        std::erase_if(m_entries, [](const Entry& entry) { return entry.entity == nullptr; });
        // Closing holes moves the entries, so the places kept in slots and entities have to be
        // written anew.
        reindex(m_slots.size());
    }
    if ((m_size + m_givenUp + 1) * 4 <= m_slots.size() * 3) {
        return;
    }
    // Rebuilt at the same size while the live entries leave room for an eighth of the index to be given
    // up again before the next rebuild.
    const bool grow = (m_size + 1) * 8 > m_slots.size() * 5;
    // With 16 slots, 10 live entries double the index (88 > 80), while 9 have it rebuilt at 16.
    // Sizes stay powers of two, as the masks in home and next require.
    reindex(grow ? std::max(firstSlots, m_slots.size() * 2) : m_slots.size());
}

void EntityNames::reindex(std::size_t slotCount) {
    m_slots.assign(slotCount, Slot{});
    m_givenUp = 0;
    for (std::size_t at = 0; at < m_entries.size(); ++at) {
        if (m_entries[at].entity != nullptr) {
            const std::size_t hash = m_entries[at].hash;
            occupy(vacantSlot(static_cast<std::uint32_t>(hash)), hash, static_cast<std::uint32_t>(at));
        }
    }
    m_indexed = m_entries.size();
}

} // namespace quorvent::core
