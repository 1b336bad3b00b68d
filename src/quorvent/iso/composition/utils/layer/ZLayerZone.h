#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/iso/composition/utils/layer/Fwd.h"
#include "quorvent/tools/math/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvent::iso::composition::utils::layer {

// One rectangle of a layer, in the element frame's pixels, with an optional alpha mask for painting it.
class ZLayerZone {
public:
    tools::math::Rectangle m_Rectangle;
    // Its pixel (0, 0) lies over the zone's top-left pixel. Null unless someone sets it.
    std::shared_ptr<platform::display::BitmapData> m_AlphaMask;

    ZLayerZone(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    // Four 16-bit values x, y, width, height from the cursor; none when the bytes end before them.
    static std::optional<ZLayerZone> CreateLayerZoneFromBinary(ByteCursor& bytes);
};

} // namespace quorvent::iso::composition::utils::layer
