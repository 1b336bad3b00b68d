#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/input/components/KeyboardMultiInput.h"

#include <memory>

namespace quorvent::standard::input::nodes {

// An entity with a list of key bindings.
struct KeyboardMultiNode : core::node::Node<KeyboardMultiNode> {
    components::KeyboardMultiInput* multi = nullptr;

    static Description describe() { return Description().component(&KeyboardMultiNode::multi, "multi"); }
};

} // namespace quorvent::standard::input::nodes
