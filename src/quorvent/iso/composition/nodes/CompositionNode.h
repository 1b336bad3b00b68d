/*
 * Describes an entity through two component pointers, the second registered under the base type
 * Animated and exposed as the derived AnimComposed.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/iso/composition/components/AnimComposed.h"
#include "quorvent/iso/composition/components/Composition.h"

#include <memory>

namespace quorvent::iso::composition::nodes {

// An entity with a Composition and a composed animation stored as its Animated.
struct CompositionNode : core::node::Node<CompositionNode> {
    // Both pointers start null and are raw; the struct has no destructor of its own that would
    // free what they point to.
    components::Composition* composition = nullptr;
    components::AnimComposed* animCompo = nullptr;

    static Description describe() {
        return Description()
            .component(&CompositionNode::composition, "composition")
            .cast<animation::components::Animated, components::AnimComposed>(&CompositionNode::animCompo, "animCompo");
    }
};

} // namespace quorvent::iso::composition::nodes
