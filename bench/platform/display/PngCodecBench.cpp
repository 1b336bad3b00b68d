#include "platform/display/Argb.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/geom/Rectangle.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::display::Argb;
using platform::display::BitmapData;
using platform::display::PngCodec;

// A screenshot-like picture: a shaded background, flat opaque panels and half-transparent shapes,
// with a little grain so that deflate meets real pixels.
std::shared_ptr<BitmapData> screenshot(int width, int height) {
    auto bitmap = BitmapData::create(width, height, true, 0u);
    std::uint32_t seed = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const auto grain = (seed >> 29) & 3u;
            const auto red = static_cast<std::uint32_t>(40 + x * 150 / width) + grain;
            const auto green = static_cast<std::uint32_t>(60 + y * 120 / height);
            bitmap->setPixel32(x, y, 0xff000000u | red << 16 | green << 8 | 90u);
        }
    }
    for (int i = 0; i < 12; ++i) {
        const platform::geom::Rectangle panel(40.0 + i * 60, 30.0 + (i % 4) * 130, 120, 90);
        bitmap->fillRect(panel, i % 2 == 0 ? 0xffd8c8a0u : 0x80203040u);
    }
    return bitmap;
}

// The same image, unpremultiplied already, written by libpng alone into room made beforehand.
std::size_t plainLibpngWrite(const std::vector<std::uint32_t>& straight, int width, int height,
                             std::vector<std::uint8_t>& room) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    png_alloc_size_t size = room.size();
    png_image_write_to_memory(&image, room.data(), &size, 0, straight.data(), 0, nullptr);
    return size;
}

// Arguments: width and height. `x_libpng` is the codec's time over one plain libpng write of the same
// image, `x_bytes` the size of its file over that write's.
void pngEncode(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const auto bitmap = screenshot(width, height);
    std::vector<std::uint32_t> straight(bitmap->pixels().size());
    std::ranges::transform(bitmap->pixels(), straight.begin(), Argb::unpremultiply);
    std::vector<std::uint8_t> room(static_cast<std::size_t>(width) * height * 8 + 4096);
    benchsupport::Turns turns;
    std::size_t codecBytes = 0;
    std::size_t plainBytes = 0;
    for (auto _ : state) {
        state.SetIterationTime(turns.run([&] { codecBytes = PngCodec::encode(*bitmap).size(); },
                                         [&] { plainBytes = plainLibpngWrite(straight, width, height, room); }));
    }
    state.counters["x_libpng"] = turns.ratio();
    state.counters["x_bytes"] = static_cast<double>(codecBytes) / static_cast<double>(plainBytes);
}
BENCHMARK(pngEncode)
    ->Args({256, 256})
    ->Args({800, 600})
    ->ArgNames({"width", "height"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
