/*
 * Describes the node that matches entities holding a DebugAction, so a system can walk a node list
 * and reach each action directly.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/debug/components/DebugAction.h"

#include <memory>

namespace quorvent::standard::debug::nodes {

// An entity with a debug key.
struct DebugNode : core::node::Node<DebugNode> {
    components::DebugAction* action = nullptr;

    static Description describe() { return Description().component(&DebugNode::action, "action"); }
};

} // namespace quorvent::standard::debug::nodes
