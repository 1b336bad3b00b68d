#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/interaction/components/Highlight.h"
#include "quorvent/standard/interaction/components/Interactive.h"

#include <memory>

namespace quorvent::standard::interaction::nodes {

// A clickable entity: where it stands, how it reacts, what it draws, and its highlight when it has one
// stored under Highlight.
struct InteractiveNode : core::node::Node<InteractiveNode> {
    standard::components::Position2d* position = nullptr;
    components::Interactive* interactive = nullptr;
    components::Highlight* highlight = nullptr;
    standard::components::Display* display = nullptr;

    static Description describe() {
        return Description()
            .component(&InteractiveNode::position, "position")
            .component(&InteractiveNode::interactive, "interactive")
            .optional(&InteractiveNode::highlight, "highlight")
            .component(&InteractiveNode::display, "display");
    }
};

} // namespace quorvent::standard::interaction::nodes
