#pragma once

#include "platform/display/Fwd.h"

#include <memory>

namespace quorvent::standard::components {

// Marks an entity made for a named point of the scene.
class RefPoint {
public:
    // The picture shown at reference points, drawn on first use and then kept for the whole run.
    static const std::shared_ptr<platform::display::Bitmap>& representation();
    // A 16 x 16 picture: a thick red cross over the square's diagonals with a thin blue one on top.
    static std::shared_ptr<platform::display::Bitmap> createRepresentation();
};

} // namespace quorvent::standard::components
