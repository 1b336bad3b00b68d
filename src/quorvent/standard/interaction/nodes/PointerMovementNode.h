#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/standard/interaction/components/PointerMovement.h"

#include <memory>

namespace quorvent::standard::interaction::nodes {

// An entity that walks to where the pointer is released over nothing clickable.
struct PointerMovementNode : core::node::Node<PointerMovementNode> {
    iso::motion::components::Path* path = nullptr;
    components::PointerMovement* mouseMovement = nullptr;

    static Description describe() {
        return Description()
            .component(&PointerMovementNode::path, "path")
            .component(&PointerMovementNode::mouseMovement, "mouseMovement");
    }
};

} // namespace quorvent::standard::interaction::nodes
