#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvent::core::entity {

// Where an entity stands in each family holding it: the family's node of it and that node's place in the
// family's list, in a small array indexed by the family's number. Joining, leaving and moving then read
// the entity, which every change touches anyway, instead of one table per family.
class Memberships {
public:
    // A family's number is unique among the families alive, its generation among all families ever made,
    // so that what a closed family left on its entities never reads as a membership of the next one.
    struct Family {
        std::uint32_t number = 0;
        std::uint32_t generation = 0;
    };
    struct Membership {
        void* node = nullptr;
        std::uint32_t place = 0;
        // The family's generation while a member, with leftMark once the node left; 0: never a member.
        std::uint32_t generation = 0;
    };
    // Generations stay below it.
    static constexpr std::uint32_t leftMark = 1u << 31;

    // The smallest free number, so that entities' arrays stay as short as the families alive allow.
    static Family openFamily();
    static void closeFamily(Family family);

    // The entity's membership of the family, or null.
    Membership* find(Family family) {
        if (family.number >= m_slots.size()) {
            return nullptr;
        }
        Membership& slot = m_slots[family.number];
        return slot.generation == family.generation ? &slot : nullptr;
    }

    // Whether the entity's node left the family and the entity has not joined it again since.
    bool left(Family family) const {
        return family.number < m_slots.size() && m_slots[family.number].generation == (family.generation | leftMark);
    }

    // Makes the entity a member with that node and place, or moves the node to the place.
    void set(Family family, void* node, std::size_t place) {
        if (family.number >= m_slots.size()) {
            grow(family.number + 1);
        }
        m_slots[family.number] = Membership{node, static_cast<std::uint32_t>(place), family.generation};
    }

    // Ends the membership, which then reads as left; its node and place stay in the slot until the next set.
    static void end(Membership& membership) { membership.generation |= leftMark; }

private:
    void grow(std::size_t size);

    std::vector<Membership> m_slots;
};

} // namespace quorvent::core::entity
