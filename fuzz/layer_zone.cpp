// Reads the input as a file of layer zones; every layer read is written again and must read back as the
// zones the writer keeps: those of positive size, rectangles first, then the one-pixel zones.
#include "quorvent/iso/composition/utils/layer/ZLayer.h"
#include "quorvent/tools/math/Rectangle.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace {

using quorvent::iso::composition::utils::layer::ZLayer;
using quorvent::tools::math::Rectangle;

std::vector<Rectangle> keptByTheWriter(const ZLayer& layer) {
    std::vector<Rectangle> rectangles;
    std::vector<Rectangle> points;
    for (const auto& zone : layer.GetZones()) {
        const Rectangle& r = zone.m_Rectangle;
        if (!(r.width > 0 && r.height > 0)) {
            continue;
        }
        (r.width == 1 && r.height == 1 ? points : rectangles).push_back(r);
    }
    rectangles.insert(rectangles.end(), points.begin(), points.end());
    return rectangles;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ZLayer::Stack stack = ZLayer::CreateZLayersFromBinary(std::span<const std::uint8_t>(data, size));
    for (const auto& layer : stack) {
        std::vector<Rectangle> zones;
        for (const auto& zone : layer->GetZones()) {
            zones.push_back(zone.m_Rectangle);
        }
        std::vector<std::uint8_t> written;
        if (!ZLayer::CreateFromOptimiser(written, layer->GetPosition(), zones)) {
            // Only counts beyond 16 bits are refused: every value read fits.
            if (zones.size() < 8000) {
                __builtin_trap();
            }
            continue;
        }
        const ZLayer::Stack back = ZLayer::CreateZLayersFromBinary(written);
        if (back.empty() || std::next(back.begin()) != back.end()) {
            __builtin_trap();
        }
        const ZLayer& again = *back.front();
        const std::vector<Rectangle> expected = keptByTheWriter(*layer);
        if (again.GetPosition() != layer->GetPosition() || again.GetZones().size() != expected.size()) {
            __builtin_trap();
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (!again.GetZones()[i].m_Rectangle.equals(expected[i])) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
