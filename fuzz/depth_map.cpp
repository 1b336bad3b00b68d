// Reads the input as a depth map and checks every depth it gives against a bit-by-bit reading of the
// same bytes; relative ranks are packed again and must read back the same. Input: one byte whose low
// bit selects the relative form, the element count as 16 bits little-endian, then the map's bytes.
#include "quorvent/iso/composition/utils/zmap/ZMap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using quorvent::iso::composition::utils::zmap::ZMap;

// Bytes beyond the buffer read 0.
std::uint32_t byteAt(const ZMap::Bytes& bytes, std::uint64_t index) {
    return index < bytes.size() ? bytes[index] : 0;
}

std::uint32_t relativeReference(const ZMap::Bytes& bytes, std::uint32_t bits, std::uint64_t pixel) {
    std::uint32_t value = 0;
    for (std::uint32_t k = 0; k < bits; ++k) {
        const std::uint64_t bit = 32 + std::uint64_t{bits} * pixel + k;
        value = value << 1 | ((byteAt(bytes, bit / 8) >> (7 - bit % 8)) & 1u);
    }
    return value;
}

std::uint32_t absoluteReference(const ZMap::Bytes& bytes, std::uint64_t pixel) {
    if (pixel >= bytes.size()) {
        return 0;
    }
    const std::uint64_t at = 8 + 4 * pixel;
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8 | byteAt(bytes, at + 2) << 16 | byteAt(bytes, at + 3) << 24;
}

std::uint32_t bitLength(std::uint32_t count) {
    std::uint32_t bits = 0;
    for (; count != 0; count >>= 1) {
        ++bits;
    }
    return bits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const bool relative = (data[0] & 1u) != 0;
    const std::uint32_t elemsNb = data[1] | data[2] << 8;
    const auto bytes = std::make_shared<const ZMap::Bytes>(data + 3, data + size);
    ZMap map;
    map.initFromBinary(bytes, elemsNb, relative);
    const std::uint32_t bits = elemsNb > ZMap::maxElemsNb ? 0 : bitLength(elemsNb);
    // Every pixel of a small corner, and the far edges.
    const std::int64_t width = static_cast<std::int32_t>(map.GetWidth());
    const std::int64_t height = static_cast<std::int32_t>(map.GetHeight());
    const std::int64_t columns = std::min<std::int64_t>(std::max<std::int64_t>(width, 0), 48);
    const std::int64_t rows = std::min<std::int64_t>(std::max<std::int64_t>(height, 0), 48);
    std::vector<std::uint32_t> ranks;
    for (std::int64_t x = -1; x <= columns; ++x) {
        for (std::int64_t y = -1; y <= rows; ++y) {
            for (const auto& [px, py] : {std::pair{x, y}, std::pair{width - 1 - x, height - 1 - y}}) {
                const bool inside = px >= 0 && py >= 0 && px < width && py < height;
                const std::uint64_t pixel = inside ? static_cast<std::uint64_t>(map.GetHeight()) * px + py : 0;
                const std::uint32_t expected =
                    !inside ? 0
                            : (relative ? relativeReference(*bytes, bits, pixel) : absoluteReference(*bytes, pixel));
                const std::uint32_t z =
                    map.GetZ(static_cast<std::int32_t>(std::clamp<std::int64_t>(px, INT32_MIN, INT32_MAX)),
                             static_cast<std::int32_t>(std::clamp<std::int64_t>(py, INT32_MIN, INT32_MAX)));
                if (z != expected) {
                    __builtin_trap();
                }
            }
        }
    }
    // Rows read at once give what their pixels give.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(columns) + 2);
    for (std::int64_t y = -1; y <= rows; ++y) {
        map.GetZRow(-1, static_cast<std::int32_t>(y), static_cast<std::int32_t>(row.size()), row.data(), 1);
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] != map.GetZ(static_cast<std::int32_t>(i) - 1, static_cast<std::int32_t>(y))) {
                __builtin_trap();
            }
        }
    }
    if (!relative || width * height > 48 * 48 || width <= 0 || height <= 0) {
        return 0;
    }
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            ranks.push_back(map.GetZ(x, y));
        }
    }
    const auto packed = ZMap::CreateEmptyZMapForBinary(map.GetWidth(), map.GetHeight(), elemsNb, true);
    packed->ReadFromOptimiser(ranks);
    const auto back = ZMap::CreateZMapFromBinary(packed->GetDatas(), elemsNb, true);
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) {
            if (back->GetZ(x, y) != ranks[static_cast<std::size_t>(x * height + y)]) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
