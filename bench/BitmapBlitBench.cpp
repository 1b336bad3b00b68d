// Blitting 256 x 256 images into an 800 x 600 surface through BitmapData, next to pixman's own
// composite of the same pixels, so that both rates come out of one run.

#include "platform/display/BitmapData.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Point;

// With this side the farthest place fits exactly: 544 + 256 = 800 and 344 + 256 = 600, so the
// whole-pixel blits need no clipping. A larger source or smaller target would change the work
// measured.
constexpr int sourceSide = 256;
constexpr int targetWidth = 800;
constexpr int targetHeight = 600;

// Places spread over the target so that the blits do not all hit the same cache lines.
constexpr std::array<std::array<int, 2>, 8> places = {
    {{0, 0}, {544, 0}, {272, 172}, {0, 344}, {544, 344}, {130, 60}, {400, 250}, {60, 300}}};

// A semi-transparent gradient, as sprites usually are at their edges.
std::shared_ptr<BitmapData> makeSource() {
    auto source = BitmapData::create(sourceSide, sourceSide, true, 0u);
    for (int y = 0; y < sourceSide; ++y) {
        for (int x = 0; x < sourceSide; ++x) {
            // The sum of two coordinates is at most 510, so half of it stays within the eight
            // alpha bits. At x = 255, y = 0 alpha is 127 and red 255: the colour given here is not
            // premultiplied.
            const auto alpha = static_cast<std::uint32_t>((x + y) / 2);
            source->setPixel32(
                x, y,
                (alpha << 24) | (static_cast<std::uint32_t>(x) << 16) | (static_cast<std::uint32_t>(y) << 8) | 0x40u);
        }
    }
    return source;
}

// Called after the timed loop, when the iteration count is final. An iteration counts as 256 x 256
// = 65536 source pixels, or 0.065536 Mpixels, even in the scaled runs, which fill only 192 x 192
// target pixels. Rates are thus comparable within a pair rather than between pairs.
void reportRate(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    state.counters["Mpixels/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * sourceSide * sourceSide / 1e6, benchmark::Counter::kIsRate);
}

// Raw pixman images with buffers of their own, outside BitmapData.
struct PixmanPair {
    // Left uninitialised because the constructor fills it, while the target's trailing parentheses
    // zero it, so blending starts on transparent pixels.
    std::unique_ptr<std::uint32_t[]> sourceBits{new std::uint32_t[sourceSide * sourceSide]};
    std::unique_ptr<std::uint32_t[]> targetBits{new std::uint32_t[targetWidth * targetHeight]()};
    pixman_image_t* source = nullptr;
    pixman_image_t* target = nullptr;

    PixmanPair() {
        // The bitmap is kept while its pixels are copied: the view below points into it.
        const auto bitmap = makeSource();
        const auto pixels = bitmap->pixels();
        // The copy is sized by the view, so it relies on that holding exactly 256 x 256 pixels
        // without row padding. The stride given to pixman next is in bytes: 256 * 4 = 1024.
        std::copy(pixels.begin(), pixels.end(), sourceBits.get());
        source = pixman_image_create_bits(PIXMAN_a8r8g8b8, sourceSide, sourceSide, sourceBits.get(), sourceSide * 4);
        target =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, targetWidth, targetHeight, targetBits.get(), targetWidth * 4);
    }
    // The images point into the two arrays without owning them. This body runs before the members
    // are destroyed, so the images go before their pixels.
    ~PixmanPair() {
        pixman_image_unref(source);
        pixman_image_unref(target);
    }
    // The image pointers are raw and released once each; a copy would release them again.
    PixmanPair(const PixmanPair&) = delete;
    PixmanPair& operator=(const PixmanPair&) = delete;

    // Maps target pixels back to source pixels: the inverse of scale-then-move.
    void setPlacement(double scale, double fraction) {
        pixman_transform_t transform;
        // A scale of 0.75 becomes a step of 1.3333 source pixels per target pixel, held in 16.16
        // fixed point.
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(1.0 / scale),
                                    pixman_double_to_fixed(1.0 / scale));
        pixman_transform_translate(nullptr, &transform, pixman_double_to_fixed(-fraction / scale),
                                   pixman_double_to_fixed(-fraction / scale));
        // Pixman keeps its own copy of the transform, so the local one may end with this call.
        pixman_image_set_transform(source, &transform);
        // Without this, pixman would sample the nearest pixel, which is cheaper than blending
        // neighbours.
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
};

void BM_Integer_BitmapDataCopyPixels(benchmark::State& state) {
    const auto source = makeSource();
    const auto target = BitmapData::create(targetWidth, targetHeight, true, 0u);
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps after eight blits. The target is not cleared between them, so later
        // rounds blend over earlier results.
        const auto& place = places[i++ % places.size()];
        target->copyPixels(*source, source->rect(), Point(place[0], place[1]), true);
    }
    benchmark::DoNotOptimize(target->pixels().data());
    reportRate(state);
}

void BM_Integer_PixmanComposite(benchmark::State& state) {
    PixmanPair pair;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& place = places[i++ % places.size()];
        // There is no mask, so the source's own alpha alone decides the blend.
        pixman_image_composite32(PIXMAN_OP_OVER, pair.source, nullptr, pair.target, 0, 0, 0, 0, place[0], place[1],
                                 sourceSide, sourceSide);
    }
    benchmark::DoNotOptimize(pair.targetBits.get());
    reportRate(state);
}

void BM_Fractional_BitmapDataDraw(benchmark::State& state) {
    const auto source = makeSource();
    const auto target = BitmapData::create(targetWidth, targetHeight, true, 0u);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& place = places[i++ % places.size()];
        // The added 0.37 keeps the image off the pixel grid: placed at 0, it spans 0.37 to 256.37
        // and touches 257 columns.
        target->draw(*source, Matrix(1, 0, 0, 1, place[0] + 0.37, place[1] + 0.37), {}, true);
    }
    benchmark::DoNotOptimize(target->pixels().data());
    reportRate(state);
}

void BM_Fractional_PixmanComposite(benchmark::State& state) {
    PixmanPair pair;
    pair.setPlacement(1.0, 0.37);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& place = places[i++ % places.size()];
        // At place 544 the 257 columns would end at 801; pixman clips the one beyond the target.
        pixman_image_composite32(PIXMAN_OP_OVER, pair.source, nullptr, pair.target, 0, 0, 0, 0, place[0], place[1],
                                 sourceSide + 1, sourceSide + 1);
    }
    benchmark::DoNotOptimize(pair.targetBits.get());
    reportRate(state);
}

void BM_Scaled_BitmapDataDraw(benchmark::State& state) {
    const auto source = makeSource();
    const auto target = BitmapData::create(targetWidth, targetHeight, true, 0u);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& place = places[i++ % places.size()];
        Matrix m;
        // Scaling must come before moving: the other way round, the place 544 would shrink to 408.
        m.scale(0.75, 0.75);
        m.translate(place[0], place[1]);
        target->draw(*source, m, {}, true);
    }
    benchmark::DoNotOptimize(target->pixels().data());
    reportRate(state);
}

void BM_Scaled_PixmanComposite(benchmark::State& state) {
    PixmanPair pair;
    pair.setPlacement(0.75, 0.0);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& place = places[i++ % places.size()];
        // Multiplying first gives 768 / 4 = 192; 3 / 4 on its own would be zero in integers.
        pixman_image_composite32(PIXMAN_OP_OVER, pair.source, nullptr, pair.target, 0, 0, 0, 0, place[0], place[1],
                                 sourceSide * 3 / 4, sourceSide * 3 / 4);
    }
    benchmark::DoNotOptimize(pair.targetBits.get());
    reportRate(state);
}

} // namespace

BENCHMARK(BM_Integer_BitmapDataCopyPixels);
BENCHMARK(BM_Integer_PixmanComposite);
BENCHMARK(BM_Fractional_BitmapDataDraw);
BENCHMARK(BM_Fractional_PixmanComposite);
BENCHMARK(BM_Scaled_BitmapDataDraw);
BENCHMARK(BM_Scaled_PixmanComposite);
