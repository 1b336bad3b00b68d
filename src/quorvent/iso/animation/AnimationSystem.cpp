#include "quorvent/iso/animation/AnimationSystem.h"

namespace quorvent::iso::animation {

AnimationSystem::AnimationSystem() : ListIteratingSystem(&AnimationSystem::updateNode) {}

void AnimationSystem::updateNode(nodes::AnimationNode& node, double time) {
    components::Animated& animated = *node.animated;
    // Held here: a listener of animEnded may release the component, and the animation with it.
    if (const auto animation = animated.animation) {
        animation->update(time);
    }
    if (animated.animation == nullptr) {
        return;
    }
    node.display->setImage(node.position != nullptr ? animated.get(node.position->get_angle(), false)
                                                    : animated.get(0, true));
}

} // namespace quorvent::iso::animation
