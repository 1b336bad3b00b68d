#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"

#include <memory>

namespace quorvent::standard::layer::nodes {

// A screen layer: every layer kind is stored under DisplayLayer.
struct LayerNode : core::node::Node<LayerNode> {
    components::DisplayLayer* layer = nullptr;

    static Description describe() { return Description().component(&LayerNode::layer, "layer"); }
};

} // namespace quorvent::standard::layer::nodes
