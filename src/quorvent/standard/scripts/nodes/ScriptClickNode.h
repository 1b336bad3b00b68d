#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/interaction/components/Interactive.h"

#include <memory>

namespace quorvent::standard::scripts::nodes {

// A clickable entity, as the script system follows it for "Click" triggers.
struct ScriptClickNode : core::node::Node<ScriptClickNode> {
    interaction::components::Interactive* interactive = nullptr;

    static Description describe() { return Description().component(&ScriptClickNode::interactive, "interactive"); }
};

} // namespace quorvent::standard::scripts::nodes
