/*
 * Ties the list node that TimerSystem walks to one Timer, which describe() declares as a component
 * under the name "timer".
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/time/components/Timer.h"

#include <memory>

namespace quorvent::standard::time::nodes {

struct TimerNode : core::node::Node<TimerNode> {
    components::Timer* timer = nullptr;

    static Description describe() { return Description().component(&TimerNode::timer, "timer"); }
};

} // namespace quorvent::standard::time::nodes
