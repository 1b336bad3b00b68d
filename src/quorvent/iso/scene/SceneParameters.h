#pragma once

#include "quorvent/tools/math/Projection.h"

namespace quorvent::iso::scene {

// The projection of one scene, as its scene file gives it. Graphs and Point3D, below the scene, take the
// plain Projection this derives from.
class SceneParameters : public tools::math::Projection {
public:
    using Point = tools::math::Point;

    // The top-view y (depth) of the ground point drawn at this point of the scene plane.
    double findDepth(double screenX, double screenY) const;
};

} // namespace quorvent::iso::scene
