#pragma once

#include "quorvent/iso/composition/utils/layer/ZLayerZone.h"
#include "quorvent/tools/math/Rectangle.h"

#include <cstdint>
#include <forward_list>
#include <memory>
#include <span>
#include <vector>

namespace quorvent::iso::composition::utils::layer {

// One layer of zones of an element frame, with its position in depth: a greater position is painted
// later, over the lower ones; a negative one is never painted.
//
// File of layer zones: records back to back, no file header. A record is four big-endian signed 16-bit
// fields (position, R, P, value size) and R + P values: the rectangle values (x, y, width, height each)
// then the point values (x, y each). With value size 8 a value is one unsigned byte, otherwise a
// big-endian signed 16-bit integer.
class ZLayer {
public:
    // Last read on top; iteration runs from the top down.
    using Stack = std::forward_list<std::shared_ptr<ZLayer>>;

    std::int32_t m_TemporaryElemIndex = 0;
    std::int32_t m_Position = 0;
    // Rectangle zones first, then point zones (1 x 1), each in file order.
    std::vector<ZLayerZone> m_Zones;

    void SetTemporaryElemIndex(std::int32_t index) { m_TemporaryElemIndex = index; }
    [[nodiscard]] const std::vector<ZLayerZone>& GetZones() const { return m_Zones; }
    [[nodiscard]] std::int32_t GetTemporaryElemIndex() const { return m_TemporaryElemIndex; }
    [[nodiscard]] std::int32_t GetPosition() const { return m_Position; }

    // Every record up to the end of the bytes. A record cut short by the end, or with a negative value
    // count, is dropped with a warning, and reading stops there.
    static Stack CreateZLayersFromBinary(std::span<const std::uint8_t> bytes);
    // Appends one record of the zones of positive size; 1 x 1 zones become points. Values are 8-bit when
    // all lie in 0..255, else 16-bit. False, with an error and nothing written, when the position, a
    // value or a count does not fit in 16 bits.
    static bool CreateFromOptimiser(std::vector<std::uint8_t>& out, std::int32_t position,
                                    std::span<const tools::math::Rectangle> zones);
};

} // namespace quorvent::iso::composition::utils::layer
