#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/scene/components/Avatar.h"

#include <memory>

namespace quorvent::iso::scene::nodes {

// The player's avatar.
struct AvatarNode : core::node::Node<AvatarNode> {
    components::Avatar* avatar = nullptr;

    static Description describe() { return Description().component(&AvatarNode::avatar, "avatar"); }
};

} // namespace quorvent::iso::scene::nodes
