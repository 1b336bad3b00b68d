#pragma once

#include "quorvent/tools/container/EnumValue.h"

namespace quorvent::standard::camera {

// How the camera's zoom moves toward its target each frame. Values are told apart by index.
class ZoomMode : public tools::container::EnumValue<ZoomMode> {
public:
    using EnumValue::EnumValue;

    // Constant speed.
    static const ZoomMode fixZoom;
    // Reach the target within a given time.
    static const ZoomMode stepZoom;
    // Close a percentage of the remaining gap per second.
    static const ZoomMode percentZoom;
    // Jump to the target.
    static const ZoomMode instantZoom;
};

inline constexpr ZoomMode ZoomMode::fixZoom{0, "fixZoom"};
inline constexpr ZoomMode ZoomMode::stepZoom{1, "stepZoom"};
inline constexpr ZoomMode ZoomMode::percentZoom{2, "percentZoom"};
inline constexpr ZoomMode ZoomMode::instantZoom{3, "instantZoom"};

} // namespace quorvent::standard::camera
