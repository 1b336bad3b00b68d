/*
 * Describes the node that lists an entity with a PopUp in the engine, the entries PopUpSystem
 * walks as its stack.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/gui/popUp/components/PopUp.h"

#include <memory>

namespace quorvent::gui::popUp::nodes {

// An entity carrying a pop-up.
struct PopUpNode : core::node::Node<PopUpNode> {
    // Not owning; PopUpSystem takes a shared pointer from the entity where the pop-up must outlast
    // the node.
    components::PopUp* popUp = nullptr;

    static Description describe() { return Description().component(&PopUpNode::popUp, "popUp"); }
};

} // namespace quorvent::gui::popUp::nodes
