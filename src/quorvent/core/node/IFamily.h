#pragma once

#include "quorvent/core/entity/Fwd.h"
#include "quorvent/tools/container/ClassKey.h"

namespace quorvent::core::node {

// The engine's view of the family keeping one node class's list in step with the entities.
class IFamily {
public:
    virtual ~IFamily() = default;

    virtual void newEntity(entity::Entity& entity) = 0;
    virtual void removeEntity(entity::Entity& entity) = 0;
    virtual void componentAddedToEntity(entity::Entity& entity, tools::container::ClassKey componentClass) = 0;
    virtual void componentRemovedFromEntity(entity::Entity& entity, tools::container::ClassKey componentClass) = 0;
    // Empties the list, with a nodeRemoved per node, and forgets every entity.
    virtual void cleanUp() = 0;
};

} // namespace quorvent::core::node
