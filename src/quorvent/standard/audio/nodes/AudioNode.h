/*
 * Gives AudioSystem its view of an entity: a pointer to the entity's Audio, bound in the
 * description under the name "sound".
 */
#pragma once

#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/standard/audio/components/Audio.h"

#include <memory>

namespace quorvent::standard::audio::nodes {

struct AudioNode : core::node::Node<AudioNode> {
    components::Audio* sound = nullptr;

    static Description describe() { return Description().component(&AudioNode::sound, "sound"); }
};

} // namespace quorvent::standard::audio::nodes
