#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/scene/components/Scene.h"

#include <memory>

namespace quorvent::iso::scene::nodes {

// A level entity: the scene it holds.
struct SceneNode : core::node::Node<SceneNode> {
    components::Scene* scene = nullptr;

    static Description describe() { return Description().component(&SceneNode::scene, "scene"); }
};

} // namespace quorvent::iso::scene::nodes
