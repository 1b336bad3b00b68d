#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/loading/components/Progress.h"

#include <memory>

namespace quorvent::standard::loading::nodes {

// A loading entity: its assets loader (an AssetsStorer counts when stored under AssetsLoader) and, as a
// rule, its progress.
struct LoadingNode : core::node::Node<LoadingNode> {
    components::Progress* progress = nullptr;
    components::AssetsLoader* assetsLoader = nullptr;

    static Description describe() {
        return Description()
            .optional(&LoadingNode::progress, "progress")
            .component(&LoadingNode::assetsLoader, "assetsLoader");
    }
};

} // namespace quorvent::standard::loading::nodes
