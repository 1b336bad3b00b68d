/*
 * Builds zones from four integers, given directly or read from a cursor.
 */
#include "quorvent/iso/composition/utils/layer/ZLayerZone.h"

#include "platform/display/BitmapData.h"
#include "quorvent/iso/composition/utils/layer/ByteCursor.h"

namespace quorvent::iso::composition::utils::layer {

ZLayerZone::ZLayerZone(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : m_Rectangle(x, y, width, height) {}

std::optional<ZLayerZone> ZLayerZone::CreateLayerZoneFromBinary(ByteCursor& bytes) {
    // Four 16-bit values take 8 bytes; testing first leaves the cursor unmoved on failure and lets
    // the reads go unchecked.
    if (bytes.remaining() < 8) {
        return std::nullopt;
    }
    std::int16_t values[4] = {};
    for (std::int16_t& value : values) {
        bytes.readInt16(value);
    }
    return ZLayerZone(values[0], values[1], values[2], values[3]);
}

} // namespace quorvent::iso::composition::utils::layer
