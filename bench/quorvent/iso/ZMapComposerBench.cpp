// Composing one frame of 3 to 6 elements of 128 x 256 through relative and through absolute depth maps,
// per pixel of the frame, next to a plain copy of the same area (the floor any merge stands on).

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/composition/utils/zmap/ZMapComposer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::display::BitmapData;
using quorvent::iso::composition::utils::zmap::ZMap;
using quorvent::iso::composition::utils::zmap::ZMapComposer;

constexpr int width = 128;
constexpr int height = 256;
constexpr double pixels = double(width) * height;

// Element e covers an inset rectangle of the frame, opaque with a translucent rim: as bodies, heads and
// clothes overlap on a character.
bool inside(std::uint32_t e, int x, int y, int rim = 0) {
    const int inset = static_cast<int>(e) * 6;
    return x >= inset - rim && x < width - inset + rim && y >= inset * 2 - rim && y < height - inset + rim;
}

std::shared_ptr<BitmapData> elementImage(std::uint32_t e) {
    auto bitmap = BitmapData::create(width, height, true, 0u);
    const std::uint32_t colour = 0x203040u * (e + 1) & 0xFFFFFFu;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = inside(e, x, y, -2) ? 255u : (inside(e, x, y) ? 128u : 0u);
            bitmap->setPixel32(x, y, alpha << 24 | colour);
        }
    }
    return bitmap;
}

// Ranks that change by region, so that elements pass in front of each other across the frame.
std::uint32_t rank(std::uint32_t e, std::uint32_t elements, int x, int y) {
    return inside(e, x, y) ? 1 + (static_cast<std::uint32_t>(x / 24 + y / 40) + e) % elements : 0;
}

std::shared_ptr<ZMap> relativeMap(std::uint32_t e, std::uint32_t elements) {
    std::vector<std::uint32_t> ranks;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            ranks.push_back(rank(e, elements, x, y));
        }
    }
    auto map = ZMap::CreateEmptyZMapForBinary(width, height, elements, true);
    map->ReadFromOptimiser(ranks);
    return map;
}

std::shared_ptr<ZMap> absoluteMap(std::uint32_t e, std::uint32_t elements) {
    auto bytes = std::make_shared<ZMap::Bytes>();
    const auto put = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes->push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    put(width);
    put(height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const std::uint32_t r = rank(e, elements, x, y);
            put(r == 0 ? 0 : 1000 - r * 100 + static_cast<std::uint32_t>(y % 7));
        }
    }
    return ZMap::CreateZMapFromBinary(bytes, 0, false);
}

void reportPerPixel(benchmark::State& state) {
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixels,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: the element count, then 1 for relative maps or 0 for absolute ones.
void composeFrame(benchmark::State& state) {
    const auto elements = static_cast<std::uint32_t>(state.range(0));
    const bool relative = state.range(1) != 0;
    ZMapComposer::Frames images;
    ZMapComposer::MapFrames maps;
    for (std::uint32_t i = 0; i < elements; ++i) {
        images.push_back(std::make_shared<ZMapComposer::Frame>(
            std::make_shared<quorvent::display::img::ImageBitmap>(elementImage(i)), -64, -256));
        maps.push_back(std::make_shared<ZMapComposer::MapFrame>(
            relative ? relativeMap(i, elements) : absoluteMap(i, elements), -64, -256));
    }
    ZMapComposer composer;
    ZMapComposer::Frame result;
    for (auto _ : state) {
        composer.compose(result, images, maps);
        benchmark::DoNotOptimize(result.datas);
    }
    reportPerPixel(state);
}
BENCHMARK(composeFrame)->ArgsProduct({{3, 4, 5, 6}, {1, 0}})->ArgNames({"elements", "relative"});

void plainCopy(benchmark::State& state) {
    const auto source = elementImage(0);
    const auto target = BitmapData::create(width, height, true, 0u);
    for (auto _ : state) {
        target->copyPixels(*source, source->rect(), {0, 0});
        benchmark::DoNotOptimize(target->pixels().data());
    }
    reportPerPixel(state);
}
BENCHMARK(plainCopy);

} // namespace
