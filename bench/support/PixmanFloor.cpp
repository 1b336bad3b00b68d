#include "support/PixmanFloor.h"

#include "platform/display/BitmapData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <utility>

namespace benchsupport {

PixmanFloor::PixmanFloor(const std::vector<Shown>& images, double zoom, int width, int height)
    : m_targetBits(new std::uint32_t[static_cast<std::size_t>(width) * height]()) {
    m_target = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_targetBits.get(), width * 4);
    for (const Shown& image : images) {
        const auto pixels = image.bitmap->pixels();
        Source source;
        source.bitmap = image.bitmap;
        // An opaque image (a background) is given as such, so pixman can copy it instead of blending.
        source.image = pixman_image_create_bits(image.bitmap->transparent() ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8,
                                                image.bitmap->width(), image.bitmap->height(), pixels.data(),
                                                image.bitmap->width() * 4);
        source.x = static_cast<int>(std::floor(image.x));
        source.y = static_cast<int>(std::floor(image.y));
        source.width = static_cast<int>(std::ceil(image.x + image.bitmap->width() * zoom)) - source.x;
        source.height = static_cast<int>(std::ceil(image.y + image.bitmap->height() * zoom)) - source.y;
        if (zoom != 1 || image.x != source.x || image.y != source.y) {
            pixman_transform_t transform;
            pixman_transform_init_scale(&transform, pixman_double_to_fixed(1 / zoom), pixman_double_to_fixed(1 / zoom));
            pixman_transform_translate(nullptr, &transform, pixman_double_to_fixed(-(image.x - source.x) / zoom),
                                       pixman_double_to_fixed(-(image.y - source.y) / zoom));
            pixman_image_set_transform(source.image, &transform);
            pixman_image_set_filter(source.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_set_repeat(source.image, PIXMAN_REPEAT_PAD);
        }
        m_sources.push_back(std::move(source));
    }
}

PixmanFloor::~PixmanFloor() {
    for (const Source& source : m_sources) {
        pixman_image_unref(source.image);
    }
    pixman_image_unref(m_target);
}

void PixmanFloor::frame() {
    for (const Source& source : m_sources) {
        pixman_image_composite32(PIXMAN_OP_OVER, source.image, nullptr, m_target, 0, 0, 0, 0, source.x, source.y,
                                 source.width, source.height);
    }
    benchmark::DoNotOptimize(m_targetBits.get());
}

} // namespace benchsupport
