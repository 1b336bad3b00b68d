#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvent::core::entity {

// Where an entity stands in each family holding it: the family's node of it and that node's place in the
// family's list, in a small array indexed by the family's number. Joining, leaving and moving then read
// the entity, which every change touches anyway, instead of one table per family. The first numbers'
// slots lie in the entity itself, so that an entity of few families reaches no other block for them.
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

    // Family numbers below it have their slot in the entity.
    static constexpr std::uint32_t inEntity = 2;

    // The entity's membership of the family, or null.
    Membership* find(Family family) {
        Membership* slot = slotOf(family.number);
        return slot != nullptr && slot->generation == family.generation ? slot : nullptr;
    }

    // Whether the entity's node left the family and the entity has not joined it again since.
    bool left(Family family) const {
        const Membership* slot = slotOf(family.number);
        return slot != nullptr && slot->generation == (family.generation | leftMark);
    }

    // Makes the entity a member with that node and place, or moves the node to the place.
    void set(Family family, void* node, std::size_t place) {
        Membership* slot = slotOf(family.number);
        if (slot == nullptr) {
            slot = grow(family.number - inEntity + 1);
        }
        *slot = Membership{node, static_cast<std::uint32_t>(place), family.generation};
    }

    // Ends the membership, which then reads as left; its node and place stay in the slot until the next set.
    static void end(Membership& membership) { membership.generation |= leftMark; }

private:
    // Null for a number the entity has no slot for yet.
    const Membership* slotOf(std::uint32_t number) const {
        if (number < inEntity) {
            return &m_first[number];
        }
        const std::size_t at = number - inEntity;
        return at < m_more.size() ? &m_more[at] : nullptr;
    }
    Membership* slotOf(std::uint32_t number) {
        return const_cast<Membership*>(static_cast<const Memberships&>(*this).slotOf(number));
    }

    // Makes room for `size` slots past the entity's own; returns the last.
    Membership* grow(std::size_t size);

    std::array<Membership, inEntity> m_first{};
    std::vector<Membership> m_more;
};

} // namespace quorvent::core::entity
