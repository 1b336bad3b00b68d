/*
 * Gathers the component pointers that the path-finding system reads and writes for one entity, and
 * describes which of them an entity must have to be a walker.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/depth/components/LineBreakDepth.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/standard/components/Position2d.h"

#include <memory>

namespace quorvent::iso::motion::nodes {

// A walker: its position and path, and, when it has them, the depth and animation that the walk updates.
struct PathfindingNode : core::node::Node<PathfindingNode> {
    standard::components::Position2d* position = nullptr;
    components::Path* path = nullptr;
    // The walk writes to one of the two depth components at most, and looks at isoDepth first.
    depth::components::LineBreakDepth* lineBreakDepth = nullptr;
    depth::components::IsoDepth* isoDepth = nullptr;
    animation::components::Animated* animated = nullptr;

    static Description describe() {
        // Position and path are required, so the system uses them without a null test. The
        // optional three may be null and have to be tested before each use.
        return Description()
            .component(&PathfindingNode::position, "position")
            .component(&PathfindingNode::path, "path")
            .optional(&PathfindingNode::lineBreakDepth, "lineBreakDepth")
            .optional(&PathfindingNode::isoDepth, "isoDepth")
            .optional(&PathfindingNode::animated, "animated");
    }
};

} // namespace quorvent::iso::motion::nodes
