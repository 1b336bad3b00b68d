#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/standard/layer/utils/Fwd.h"
#include "quorvent/standard/layer/utils/resizer/Fwd.h"

#include <memory>
#include <optional>

namespace quorvent::standard::layer::components {

// What a new screen layer starts with besides its name and priority. Name only what differs:
//     layers.create("hud", 12, {.utilityWidth = 800, .utilityHeight = 600, .anchor = Anchor::center()});
// Every member has an initializer: GCC warns about members left out of a designated initializer otherwise.
struct LayerOptions {
    // Null gives a new Sprite, named "sdk-layer-" + the layer's name.
    std::shared_ptr<platform::display::DisplayObjectContainer> container{};
    // The area in stage pixels the content fills; none for the container's own size.
    std::optional<double> utilityWidth{};
    std::optional<double> utilityHeight{};
    // Places the layer on the stage; none for (0, 0).
    std::shared_ptr<utils::Anchor> anchor{};
    // Brings a point of the layer's own area onto the anchor point.
    std::shared_ptr<utils::Anchor> pivot{};
    // Whether a resizer may set the container's scale.
    bool autoRescale = true;
    std::shared_ptr<utils::resizer::Iresizer> resizer{};
};

} // namespace quorvent::standard::layer::components
