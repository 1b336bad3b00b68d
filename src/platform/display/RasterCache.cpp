#include "platform/display/RasterCache.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::display {

namespace {

constexpr double maxSide = 4096;

// Whether any pixel of the row shows: the alpha bytes or-ed together, eight pixels a step (most rows of a
// text's box are empty, and a per-pixel test cost as much as laying the text out).
bool rowShows(const std::uint32_t* row, int width) {
    std::uint64_t any = 0;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        std::uint64_t words[4];
        std::memcpy(words, row + x, sizeof words);
        any |= words[0] | words[1] | words[2] | words[3];
    }
    for (; x < width; ++x) {
        any |= row[x];
    }
    return ((any | (any >> 32)) & 0xFF000000u) != 0;
}

// The box of the pixels that show anything, as left, top, right, bottom; an empty box when none does.
std::array<int, 4> inkBox(cairo_surface_t* surface) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::array<int, 4> box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        if (!rowShows(row, width)) {
            continue;
        }
        // Only what lies outside the box so far can widen it.
        int first = 0;
        while (first < box[0] && (row[first] >> 24) == 0) {
            ++first;
        }
        int last = width - 1;
        while (last >= box[2] && (row[last] >> 24) == 0) {
            --last;
        }
        box = {std::min(box[0], first), std::min(box[1], y), std::max(box[2], last + 1), std::max(box[3], y + 1)};
    }
    return box;
}

// The part of the surface in the box (a transparent pixel when the box is empty).
cairo_surface_t* cropped(cairo_surface_t* surface, const std::array<int, 4>& box) {
    const int width = std::max(1, box[2] - box[0]);
    const int height = std::max(1, box[3] - box[1]);
    cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (box[2] > box[0]) {
        cairo_t* cr = cairo_create(part);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, surface, -box[0], -box[1]);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_flush(part);
    return part;
}

} // namespace

void RasterCache::SurfaceRelease::operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
}

RasterCache::RasterCache() = default;

RasterCache::~RasterCache() = default;

RasterCache::RasterCache(RasterCache&&) noexcept = default;

RasterCache& RasterCache::operator=(RasterCache&&) noexcept = default;

bool RasterCache::holds(const geom::Matrix& world) const {
    return m_surface != nullptr && m_linear.a == world.a && m_linear.b == world.b && m_linear.c == world.c &&
           m_linear.d == world.d;
}

bool RasterCache::draw(const geom::Matrix& world, const geom::Rectangle& box,
                       const std::function<void(cairo_t*)>& content, std::uint64_t maxPixels) {
    clear();
    if (box.isEmpty()) {
        return false;
    }
    const geom::Matrix linear(world.a, world.b, world.c, world.d, 0, 0);
    const geom::Rectangle turned = linear.transformBounds(box);
    const double left = std::floor(turned.left());
    const double top = std::floor(turned.top());
    const double right = turned.right();
    const double bottom = turned.bottom();
    const double width = std::ceil(right) - left;
    const double height = std::ceil(bottom) - top;
    if (!(width >= 1 && height >= 1 && width <= maxSide && height <= maxSide) ||
        width * height > static_cast<double>(maxPixels)) {
        return false;
    }
    m_surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
    cairo_t* cr = cairo_create(m_surface.get());
    cairo_translate(cr, -left, -top);
    const cairo_matrix_t part{world.a, world.b, world.c, world.d, 0, 0};
    cairo_transform(cr, &part);
    content(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_surface.get());
    m_linear = linear;
    m_left = static_cast<int>(left);
    m_top = static_cast<int>(top);
    // Only what shows is kept, so that painting it blends no more pixels than it must (text in a wide box).
    const auto ink = inkBox(m_surface.get());
    if (ink[0] != 0 || ink[1] != 0 || ink[2] != static_cast<int>(width) || ink[3] != static_cast<int>(height)) {
        m_surface.reset(cropped(m_surface.get(), ink));
        m_left += std::min(ink[0], ink[2]);
        m_top += std::min(ink[1], ink[3]);
    }
    return true;
}

geom::Rectangle RasterCache::placedBounds(const geom::Matrix& world, const geom::Rectangle& box) {
    const geom::Rectangle turned = geom::Matrix(world.a, world.b, world.c, world.d, 0, 0).transformBounds(box);
    if (turned.isEmpty()) {
        return {};
    }
    const double left = std::floor(world.tx) + std::floor(turned.left());
    const double top = std::floor(world.ty) + std::floor(turned.top());
    return {left, top, std::ceil(world.tx) + std::ceil(turned.right()) - left,
            std::ceil(world.ty) + std::ceil(turned.bottom()) - top};
}

void RasterCache::replace(cairo_surface_t* surface) {
    m_surface.reset(surface);
}

void RasterCache::clear() {
    m_surface.reset();
}

void RasterCache::paint(cairo_t* cr, const geom::Point& origin) const {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, m_surface.get(), origin.x + m_left, origin.y + m_top);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace platform::display
