/*
 * Gathers one follower's components so that a single call, made by FollowSystem, passes its
 * position and depth to its Follow component.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/misc/components/Follow.h"
#include "quorvent/standard/components/Position2d.h"

#include <memory>

namespace quorvent::iso::misc::nodes {

// A follower; its depth follows the target's only when it has one.
struct FollowNode : core::node::Node<FollowNode> {
    standard::components::Position2d* pos = nullptr;
    components::Follow* followComp = nullptr;
    // May stay null: followTarget checks it before writing, so position and angle are followed
    // without it.
    depth::components::IsoDepth* depth = nullptr;

    // Needs followComp set, hence its registration as a plain component, not an optional one.
    void follow() { followComp->followTarget(pos, depth, 1, 1); }

    static Description describe() {
        return Description()
            .component(&FollowNode::pos, "pos")
            .component(&FollowNode::followComp, "followComp")
            .optional(&FollowNode::depth, "depth");
    }
};

} // namespace quorvent::iso::misc::nodes
