#pragma once

#include "quorvent/core/system/ListIteratingSystem.h"
#include "quorvent/iso/misc/nodes/FollowNode.h"

namespace quorvent::iso::misc {

// Moves every follower to its target once a frame. Run it after path motion (40) and before composition
// (49), at 41, so that followers take their targets' places of the same frame.
class FollowSystem : public core::system::ListIteratingSystem<nodes::FollowNode> {
public:
    FollowSystem() : ListIteratingSystem(&FollowSystem::onUpdateFollow) {}

private:
    void onUpdateFollow(nodes::FollowNode& node, double) { node.follow(); }
};

} // namespace quorvent::iso::misc
