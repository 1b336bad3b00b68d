#pragma once

#include "quorvent/core/entity/Fwd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvent::core {

// The engine's entities under their names, one entry each, holding the engine's share of the entity.
// An entry is the name's hash and the entity; a name matches when the hashes agree and the entity's own
// name equals it (a generated name's hash tells the name), so no name is kept twice. Entries stay side by
// side in the order they were registered (entities made one after another are met near each other), found
// through a small open-addressing index of their places. Each entity keeps its slot in the index, so that
// taking it out or renaming it needs no search; a slot given up is marked, not closed, until the index is
// rebuilt. A name the count gave cannot be taken while no name of its form was set by hand: such entries
// join the index only once a search needs it, so that entities coming and going under generated names
// never reach it.
class EntityNames {
public:
    using EntityPtr = std::shared_ptr<entity::Entity>;

    EntityNames() = default;
    EntityNames(const EntityNames&) = delete;
    EntityNames& operator=(const EntityNames&) = delete;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // The entity registered under exactly that name, or null.
    const EntityPtr* find(std::string_view name) const;
    const EntityPtr* find(std::string_view name, std::size_t hash) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Registers the entity under its current name; false, registering nothing, when the name is taken.
    bool add(const EntityPtr& entity);
    // Whether a name the count gave may be held by another entity: a name of its form was set by hand.
    bool countedNamesMayClash() const { return m_numberedByHand; }
    // Registers, without a search, an entity under the name the count gave it (of that hash), while no
    // counted name may clash.
    void addCounted(EntityPtr entity, std::size_t hash);
    // Whether the entity is registered under a name of that hash.
    bool holds(const entity::Entity& entity, std::size_t nameHash) const;
    // The engine's share of the entity registered under its current name, taken out; null when it is not.
    EntityPtr remove(const entity::Entity& entity);
    // The same, under whichever name it is registered: a renaming not yet carried into the table leaves it
    // under an earlier one.
    EntityPtr removeUnderAnyName(const entity::Entity& entity);
    // The entity registered under a name of the previous hash goes under its current name, which must be
    // free, keeping its place among the entries.
    void rename(const entity::Entity& entity, std::size_t previousHash);

private:
    struct Entry {
        std::size_t hash = 0;
        // Null once the entity left: a hole, closed when the entries run out of room.
        EntityPtr entity;
    };
    // The low half of the hash, so that most mismatches are seen without reading the entry.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t at = free;
    };
    // A slot's `at` when it never held an entry since the index was built, and when its entry went.
    static constexpr std::uint32_t free = UINT32_MAX;
    static constexpr std::uint32_t gone = UINT32_MAX - 1;
    static constexpr std::size_t noSlot = SIZE_MAX;
    struct Probe {
        // The slot holding the name, or noSlot.
        std::size_t found = noSlot;
        // Where the name would go: the first given-up slot of its run, else the free slot ending it.
        std::size_t vacant = noSlot;
    };

    std::size_t home(std::uint32_t hash) const { return hash & (m_slots.size() - 1); }
    std::size_t next(std::size_t slot) const { return (slot + 1) & (m_slots.size() - 1); }
    Probe probe(std::string_view name, std::size_t hash) const;
    // Whether the entity's kept entry is its own under that hash.
    bool ownsEntry(const entity::Entity& entity, std::size_t hash) const;
    EntityPtr takeOut(const entity::Entity& entity);
    // Entries appended without a slot are given theirs.
    void indexPending() const;
    std::size_t vacantSlot(std::uint32_t hash) const;
    void occupy(std::size_t slot, std::size_t hash, std::uint32_t at) const;
    void giveUp(std::size_t slot);
    // Room for one more entry: holes closed when they are half of the entries, the index kept at most
    // three quarters used, given-up slots included.
    void makeRoom() {
        // Mostly there is: the entries have room and the index is less than three quarters used.
        if (m_entries.size() == m_entries.capacity() || (m_size + m_givenUp + 1) * 4 > m_slots.size() * 3) {
            makeRoomNow();
        }
    }
    void makeRoomNow();
    void reindex(std::size_t slotCount);

    std::vector<Entry> m_entries;
    // The index is brought up to date by the first search that needs it, const or not.
    mutable std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    mutable std::size_t m_givenUp = 0;
    // Entries from there on have no slot yet (generated names and holes).
    mutable std::size_t m_indexed = 0;
    // A name of the generated form was set by hand since the table was last empty: every name is searched.
    bool m_numberedByHand = false;
};

} // namespace quorvent::core
