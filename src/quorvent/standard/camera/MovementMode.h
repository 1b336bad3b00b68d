#pragma once

#include "quorvent/tools/container/EnumValue.h"

namespace quorvent::standard::camera {

// How the camera's centre moves toward its target each frame. Values are told apart by index.
class MovementMode : public tools::container::EnumValue<MovementMode> {
public:
    using EnumValue::EnumValue;

    // Constant speed.
    static const MovementMode fixDistance;
    // Reach the target within a given time.
    static const MovementMode stepDistance;
    // Close a percentage of the remaining gap per second.
    static const MovementMode percentMode;
    // Jump to the target.
    static const MovementMode instant;
};

inline constexpr MovementMode MovementMode::fixDistance{0, "fixDistance"};
inline constexpr MovementMode MovementMode::stepDistance{1, "stepDistance"};
inline constexpr MovementMode MovementMode::percentMode{2, "percentMode"};
inline constexpr MovementMode MovementMode::instant{3, "instant"};

} // namespace quorvent::standard::camera
