/*
 * Puts an entity's position and display beside its LineBreakDepth as three raw pointers that start
 * null and own nothing, and declares them to the node framework in describe.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/depth/components/LineBreakDepth.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"

#include <memory>

namespace quorvent::iso::depth::nodes {

// A drawn piece of scenery with a depth line.
struct LineBreakNode : core::node::Node<LineBreakNode> {
    standard::components::Position2d* position = nullptr;
    standard::components::Display* display = nullptr;
    components::LineBreakDepth* depth = nullptr;

    // The depth entry asks for LineBreakDepth, not IsoDepth, which is what separates these nodes
    // from IsoDepthNode.
    static Description describe() {
        return Description()
            .component(&LineBreakNode::position, "position")
            .component(&LineBreakNode::display, "display")
            .component(&LineBreakNode::depth, "depth");
    }
};

} // namespace quorvent::iso::depth::nodes
