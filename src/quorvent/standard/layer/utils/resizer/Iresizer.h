#pragma once

#include "platform/display/Fwd.h"

namespace quorvent::standard::layer::utils::resizer {

// Decides, for a stage size, the part of the stage a screen layer occupies and the scale of its
// content; it ends by giving its layer the new utility size.
class Iresizer {
public:
    virtual ~Iresizer() = default;

    // The target is the layer's container; a resizer may work on its own layer instead.
    virtual void resize(platform::display::DisplayObject* target, double width, double height) = 0;
    // Called by the layer when it drops the resizer for another.
    virtual void deleteResizer() = 0;
};

} // namespace quorvent::standard::layer::utils::resizer
