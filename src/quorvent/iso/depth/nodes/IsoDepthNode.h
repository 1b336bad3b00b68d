/*
 * Ties the position, display and IsoDepth of one entity together as raw pointers, which start null
 * and do not own the components; describe lists the same three for the node framework.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"

#include <memory>

namespace quorvent::iso::depth::nodes {

// A drawn entity whose depth is one number.
struct IsoDepthNode : core::node::Node<IsoDepthNode> {
    standard::components::Position2d* position = nullptr;
    standard::components::Display* display = nullptr;
    components::IsoDepth* depth = nullptr;

    // Each pointer above is paired here with its name; one added later needs an entry too.
    static Description describe() {
        return Description()
            .component(&IsoDepthNode::position, "position")
            .component(&IsoDepthNode::display, "display")
            .component(&IsoDepthNode::depth, "depth");
    }
};

} // namespace quorvent::iso::depth::nodes
