/*
 * Selects the entities that have both a RefPoint and a Position2d, and gives direct pointers to
 * the two.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/components/RefPoint.h"

#include <memory>

namespace quorvent::iso::render::nodes {

// A reference point of the scene, for the blitting renderer's markers.
struct RefPointNode : core::node::Node<RefPointNode> {
    standard::components::RefPoint* refPoint = nullptr;
    standard::components::Position2d* position = nullptr;

    // Both entries tie a component to its member; the node does not own what the pointers refer
    // to.
    static Description describe() {
        return Description()
            .component(&RefPointNode::refPoint, "refPoint")
            .component(&RefPointNode::position, "position");
    }
};

} // namespace quorvent::iso::render::nodes
