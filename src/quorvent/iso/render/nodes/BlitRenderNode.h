/*
 * Names the three components an entity must have to be drawn by blitting and ties each to a
 * pointer in the node through describe().
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/iso/render/components/Render.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"

#include <memory>

namespace quorvent::iso::render::nodes {

// An entity drawn into the blitting renderer's bitmap.
struct BlitRenderNode : core::node::Node<BlitRenderNode> {
    // These are plain pointers: the node deletes none of its components.
    components::Render* render = nullptr;
    standard::components::Position2d* position = nullptr;
    standard::components::Display* display = nullptr;

    // A further component needs both a pointer member and an entry here.
    static Description describe() {
        return Description()
            .component(&BlitRenderNode::render, "render")
            .component(&BlitRenderNode::position, "position")
            .component(&BlitRenderNode::display, "display");
    }
};

} // namespace quorvent::iso::render::nodes
