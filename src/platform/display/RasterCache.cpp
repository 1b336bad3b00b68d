#include "platform/display/RasterCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {

constexpr double maxSide = 4096;

} // namespace

void RasterCache::SurfaceRelease::operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
}

RasterCache::RasterCache() = default;

RasterCache::~RasterCache() = default;

bool RasterCache::holds(const geom::Matrix& world) const {
    return m_surface != nullptr && m_linear.a == world.a && m_linear.b == world.b && m_linear.c == world.c &&
           m_linear.d == world.d;
}

bool RasterCache::draw(const geom::Matrix& world, const geom::Rectangle& box,
                       const std::function<void(cairo_t*)>& content) {
    clear();
    if (box.isEmpty()) {
        return false;
    }
    const geom::Matrix linear(world.a, world.b, world.c, world.d, 0, 0);
    const geom::Point corners[] = {
        linear.transformPoint({box.left(), box.top()}), linear.transformPoint({box.right(), box.top()}),
        linear.transformPoint({box.left(), box.bottom()}), linear.transformPoint({box.right(), box.bottom()})};
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const auto& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    left = std::floor(left);
    top = std::floor(top);
    const double width = std::ceil(right) - left;
    const double height = std::ceil(bottom) - top;
    if (!(width >= 1 && height >= 1 && width <= maxSide && height <= maxSide)) {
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
    return true;
}

void RasterCache::replace(cairo_surface_t* surface) {
    m_surface.reset(surface);
}

void RasterCache::clear() {
    m_surface.reset();
}

void RasterCache::paint(cairo_t* cr, const geom::Matrix& world) const {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, m_surface.get(), std::round(world.tx) + m_left, std::round(world.ty) + m_top);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace platform::display
