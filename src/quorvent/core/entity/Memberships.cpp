#include "quorvent/core/entity/Memberships.h"

#include <algorithm>

namespace quorvent::core::entity {

namespace {

// An engine has a few dozen families: room for them at the first membership, instead of a step per new
// family number.
constexpr std::size_t firstRoom = 16;

// Families are made and dropped on the one thread that runs engines.
struct Numbers {
    std::uint32_t lastGeneration = 0;
    std::uint32_t nextNumber = 0;
    std::vector<std::uint32_t> freed;
};

Numbers& numbers() {
    // Never destroyed: a family of an engine that lives until the process exits closes after it.
    static auto& state = *new Numbers();
    return state;
}

} // namespace

Memberships::Family Memberships::openFamily() {
    Numbers& state = numbers();
    Family family;
    // Wrapping would take billions of families; 0 stays the mark of no membership, and the top bit that
    // of a membership ended.
    if (++state.lastGeneration == leftMark) {
        state.lastGeneration = 1;
    }
    family.generation = state.lastGeneration;
    if (state.freed.empty()) {
        family.number = state.nextNumber++;
    } else {
        auto smallest = std::ranges::min_element(state.freed);
        family.number = *smallest;
        *smallest = state.freed.back();
        state.freed.pop_back();
    }
    return family;
}

Memberships::Membership* Memberships::grow(std::size_t size) {
    if (m_more.capacity() == 0) {
        m_more.reserve(std::max(size, firstRoom));
    }
    m_more.resize(size);
    return &m_more.back();
}

void Memberships::closeFamily(Family family) {
    numbers().freed.push_back(family.number);
}

} // namespace quorvent::core::entity
