#pragma once

#include "quorvent/core/system/ListIteratingSystem.h"
#include "quorvent/iso/animation/nodes/AnimationNode.h"

namespace quorvent::iso::animation {

// Advances every animation by the frame time and shows the frame of the entity's current animation,
// frame and facing; every frame, so that a turn shows at once.
class AnimationSystem : public core::system::ListIteratingSystem<nodes::AnimationNode> {
public:
    AnimationSystem();

private:
    void updateNode(nodes::AnimationNode& node, double time);
};

} // namespace quorvent::iso::animation
