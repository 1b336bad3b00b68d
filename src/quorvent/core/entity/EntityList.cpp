/*
 * Chains the entities through their own links, so adding and removing take a fixed number of steps
 * and allocate nothing.
 */
#include "quorvent/core/entity/EntityList.h"

namespace quorvent::core::entity {

void EntityList::add(Entity& entity) {
    entity.previous = m_tail;
    entity.next = nullptr;
    if (m_tail == nullptr) {
        m_head = &entity;
    } else {
        m_tail->next = &entity;
    }
    m_tail = &entity;
}

void EntityList::remove(Entity& entity) {
    // A sole entity is both head and tail with null links, so both checks apply and the list ends
    // up empty.
    if (m_head == &entity) {
        m_head = entity.next;
    }
    if (m_tail == &entity) {
        m_tail = entity.previous;
    }
    if (entity.previous != nullptr) {
        entity.previous->next = entity.next;
    }
    if (entity.next != nullptr) {
        entity.next->previous = entity.previous;
    }
}

void EntityList::removeAll() {
    while (m_head != nullptr) {
        Entity* entity = m_head;
        // Read before the links are cleared, or the rest of the chain would be lost.
        m_head = entity->next;
        entity->previous = nullptr;
        entity->next = nullptr;
    }
    m_tail = nullptr;
}

tools::container::GenericListIterator<Entity> EntityList::iterator() const {
    return tools::container::GenericListIterator<Entity>(m_head);
}

} // namespace quorvent::core::entity
