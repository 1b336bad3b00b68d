/*
 * Gives access to an entity's project component through one pointer, which describe ties to the
 * component name "projectScript" so that the node can be matched and filled.
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"

#include <memory>

namespace quorvent::standard::scripts::nodes {

// An entity that holds a scenario project.
struct ProjectScriptNode : core::node::Node<ProjectScriptNode> {
    components::ProjectScript* projectScript = nullptr;

    static Description describe() {
        return Description().component(&ProjectScriptNode::projectScript, "projectScript");
    }
};

} // namespace quorvent::standard::scripts::nodes
