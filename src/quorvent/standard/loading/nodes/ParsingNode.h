#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/loading/components/Parser.h"
#include "quorvent/standard/loading/components/Progress.h"

#include <memory>

namespace quorvent::standard::loading::nodes {

// A parsing entity: its parser (the delayed forms stored under Parser) and, as a rule, its progress.
struct ParsingNode : core::node::Node<ParsingNode> {
    components::Progress* progress = nullptr;
    components::Parser* parser = nullptr;

    static Description describe() {
        return Description().optional(&ParsingNode::progress, "progress").component(&ParsingNode::parser, "parser");
    }
};

} // namespace quorvent::standard::loading::nodes
