#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"

#include <memory>

namespace quorvent::iso::animation::nodes {

// An entity with an Animated and a Display; its Position2d, when it has one, gives the facing.
struct AnimationNode : core::node::Node<AnimationNode> {
    standard::components::Position2d* position = nullptr;
    standard::components::Display* display = nullptr;
    components::Animated* animated = nullptr;

    static Description describe() {
        return Description()
            .optional(&AnimationNode::position, "position")
            .component(&AnimationNode::display, "display")
            .component(&AnimationNode::animated, "animated");
    }
};

} // namespace quorvent::iso::animation::nodes
