/*
 * Ties an entity's single key binding to the node list that InputSystem::update walks, where each
 * binding is checked once a frame.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/input/components/KeyboardInput.h"

#include <memory>

namespace quorvent::standard::input::nodes {

// An entity with one key binding.
struct KeyboardNode : core::node::Node<KeyboardNode> {
    components::KeyboardInput* input = nullptr;

    static Description describe() { return Description().component(&KeyboardNode::input, "input"); }
};

} // namespace quorvent::standard::input::nodes
