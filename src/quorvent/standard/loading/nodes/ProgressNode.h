#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/loading/components/Progress.h"

#include <memory>

namespace quorvent::standard::loading::nodes {

// Every entity with a Progress, whatever work it carries.
struct ProgressNode : core::node::Node<ProgressNode> {
    components::Progress* progress = nullptr;

    static Description describe() { return Description().component(&ProgressNode::progress, "progress"); }
};

} // namespace quorvent::standard::loading::nodes
