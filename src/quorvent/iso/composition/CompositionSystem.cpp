/*
 * Hands changed active elements to the composed animation, then clears the flag, since each
 * hand-over drops the frames composed so far.
 */
#include "quorvent/iso/composition/CompositionSystem.h"

namespace quorvent::iso::composition {

CompositionSystem::CompositionSystem() : ListIteratingSystem(&CompositionSystem::updateNode) {}

void CompositionSystem::updateNode(nodes::CompositionNode& node, double) {
    if (!node.composition->changed) {
        return;
    }
    node.animCompo->changeDisplayedElems(node.composition->activeElements);
    node.composition->changed = false;
}

} // namespace quorvent::iso::composition
