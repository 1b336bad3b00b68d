#pragma once

#include "quorvent/core/entity/Entity.h"
#include "quorvent/tools/container/GenericListIterator.h"

namespace quorvent::core::entity {

// The engine's entities in the order they were added, linked through their own previous and next. Owns
// nothing and checks no membership: the engine adds an entity once and removes only its own.
class EntityList {
public:
    Entity* head() const { return m_head; }
    Entity* tail() const { return m_tail; }

    void add(Entity& entity);
    // The entity keeps its own links, so a walk standing on it continues with its former successor.
    void remove(Entity& entity);
    // Unlinks every entity, clearing its links.
    void removeAll();

    tools::container::GenericListIterator<Entity> iterator() const;

private:
    Entity* m_head = nullptr;
    Entity* m_tail = nullptr;
};

} // namespace quorvent::core::entity
