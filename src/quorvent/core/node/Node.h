#pragma once

#include "quorvent/core/entity/Fwd.h"
#include "quorvent/core/node/Fwd.h"

namespace quorvent::core::node {

// Base of every node class: a typed view of one entity, one observing pointer per component it views.
// A node class names its fields once, in a static describe():
//     struct MoveNode : Node<MoveNode> {
//       Position* position = nullptr;
//       IsoDepth* depth = nullptr;
//       static Description describe() {
//         return Description().component(&MoveNode::position, "position").optional(&MoveNode::depth, "depth");
//       }
//     };
// The entity owns the components and the engine owns the entity. A node removed during an update stays
// readable until the update completes: its family keeps a share of whatever the entity lets go of until
// then.
template <class Self>
class Node {
public:
    using Description = NodeDescription<Self>;

    // Links of the node list (in the node pool: the node below in its stack).
    Self* previous = nullptr;
    Self* next = nullptr;
    entity::Entity* entity = nullptr;
};

} // namespace quorvent::core::node
