#pragma once

#include "quorvent/core/system/ListIteratingSystem.h"
#include "quorvent/iso/composition/nodes/CompositionNode.h"

namespace quorvent::iso::composition {

// Once a frame, hands a changed list of shown elements from each Composition to its composed animation.
class CompositionSystem : public core::system::ListIteratingSystem<nodes::CompositionNode> {
public:
    CompositionSystem();

private:
    void updateNode(nodes::CompositionNode& node, double time);
};

} // namespace quorvent::iso::composition
