// Drawing 64 x 64 images into an 800 x 600 target the way the blitting renderer does: the plain copy of an
// unscaled, unfiltered image against the transformed draw that scaling, filters or a refused copy take.

#include "platform/display/BitmapData.h"
#include "platform/filters/GlowFilter.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/display/img/ImageSpriteSheet.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using platform::display::BitmapData;
using quorvent::display::img::ImageBitmap;
using quorvent::display::img::ImageFilters;
using quorvent::display::img::ImageInterface;
using quorvent::display::img::ImageSpriteSheet;

// Times one image drawn again and again into a target that is made once and kept. The benchmark
// functions differ only in the image, scale, copy flag and filters they hand to render(), which
// owns the timed loop, so their results can be compared directly. Each of them builds its image
// before calling render(), which keeps that cost out of the timing.
constexpr int side = 64;

std::shared_ptr<BitmapData> makeSprite(int width, int height) {
    auto bitmap = BitmapData::create(width, height, true, 0u);
    // Leaves a clear border of 4 pixels, so a 64 x 64 sprite holds a 56 x 56 block. The alpha of
    // 0xC0 is neither clear nor opaque, so its pixels need blending.
    bitmap->fillRect({4.0, 4.0, width - 8.0, height - 8.0}, 0xC0FF8040u);
    return bitmap;
}

void render(benchmark::State& state, ImageInterface& image, double scale, bool allowCopy, const ImageFilters& filters) {
    const auto target = BitmapData::create(800, 600, true, 0xFF203040u);
    double x = 0;
    for (auto _ : state) {
        image.render(*target, x, 100, scale, scale, filters, allowCopy);
        // Runs through 0, 7, 14 up to 707 and starts again. At 707 an unscaled image 64 wide ends
        // at 771, short of the target's right edge at 800.
        x = x > 700 ? 0 : x + 7;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ImageBitmapCopy(benchmark::State& state) {
    ImageBitmap image(makeSprite(side, side));
    render(state, image, 1, true, ImageFilters());
}
BENCHMARK(BM_ImageBitmapCopy);

void BM_ImageBitmapDrawUnscaled(benchmark::State& state) {
    ImageBitmap image(makeSprite(side, side));
    render(state, image, 1, false, ImageFilters());
}
BENCHMARK(BM_ImageBitmapDrawUnscaled);

void BM_ImageBitmapDrawScaled(benchmark::State& state) {
    ImageBitmap image(makeSprite(side, side));
    render(state, image, 0.75, true, ImageFilters());
}
BENCHMARK(BM_ImageBitmapDrawScaled);

void BM_ImageBitmapGlow(benchmark::State& state) {
    ImageBitmap image(makeSprite(side, side));
    ImageFilters glow;
    glow.add(std::make_shared<platform::filters::GlowFilter>(0xFFFFFF, 1.0, 8, 8, 2));
    render(state, image, 1, true, glow);
}
BENCHMARK(BM_ImageBitmapGlow);

void BM_ImageSpriteSheetCopy(benchmark::State& state) {
    // The region lies wholly inside the atlas's filled block, 504 x 248 pixels from 4, 4, so
    // unlike the single sprite it has no clear border.
    ImageSpriteSheet image(makeSprite(8 * side, 4 * side), "atlas", 3 * side, side, side, side);
    render(state, image, 1, true, ImageFilters());
}
BENCHMARK(BM_ImageSpriteSheetCopy);

void BM_ImageSpriteSheetDrawScaled(benchmark::State& state) {
    ImageSpriteSheet image(makeSprite(8 * side, 4 * side), "atlas", 3 * side, side, side, side);
    render(state, image, 0.75, true, ImageFilters());
}
BENCHMARK(BM_ImageSpriteSheetDrawScaled);

} // namespace
