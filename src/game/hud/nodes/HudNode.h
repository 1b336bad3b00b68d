#pragma once

#include "game/hud/components/HudElement.h"
#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"

namespace hud::nodes {

// An entity carrying a HUD element, stored under the class HudElement whatever its own class.
struct HudNode : quorvent::core::node::Node<HudNode> {
    components::HudElement* element = nullptr;

    static Description describe() { return Description().component(&HudNode::element, "element"); }
};

} // namespace hud::nodes
