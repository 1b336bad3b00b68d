#pragma once

#include "quorvent/core/entity/Fwd.h"
#include "quorvent/tools/math/Fwd.h"

namespace util {

// Where an entity stands: the middle of its image's bottom edge.
class PivotUtil {
public:
    PivotUtil() = delete;

    // An image offset below this, in absolute value, counts as none.
    static constexpr double offsetTolerance = 0.001;

    // Moves the point, taken as the top-left corner of the entity's image, to the middle of the image's
    // bottom edge, at the display's scale. Only for a still entity (no Animated component) whose image is
    // drawn without an offset; otherwise the point stays as it is.
    static void placeCoordsToFeet(quorvent::tools::math::Point& point, const quorvent::core::entity::Entity& entity);
};

} // namespace util
