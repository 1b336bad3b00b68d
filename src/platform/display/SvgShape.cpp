#include "platform/display/SvgShape.h"

#include "platform/display/RenderContext.h"
#include "platform/display/SvgArt.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform::display {

namespace {

// Whether every pixel of the surface has that alpha.
bool allAlpha(cairo_surface_t* surface, std::uint32_t alpha) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != alpha) {
                return false;
            }
        }
    }
    return true;
}

// The same pixels without alpha, which cairo copies instead of blending.
cairo_surface_t* withoutAlpha(cairo_surface_t* surface) {
    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface),
                                                         cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(opaque);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(opaque);
    return opaque;
}

// Larger pictures of one element are not kept: the element is then not shown.
constexpr double maxRasterSide = 4096;

} // namespace

void SvgShape::SurfaceRelease::operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
}

SvgShape::SvgShape(std::shared_ptr<const SvgArt> art, std::string id, geom::Point origin)
    : m_art(std::move(art)), m_id(std::move(id)), m_origin(origin) {}

SvgShape::~SvgShape() = default;

geom::Rectangle SvgShape::contentBounds(bool withStrokes) const {
    auto box = m_art == nullptr ? std::nullopt : m_art->bounds(m_id, withStrokes);
    if (!box) {
        return {};
    }
    box->offset(-m_origin.x, -m_origin.y);
    return *box;
}

bool SvgShape::prepare(const geom::Matrix& world) const {
    if (m_raster.surface != nullptr && m_raster.a == world.a && m_raster.b == world.b && m_raster.c == world.c &&
        m_raster.d == world.d) {
        return true;
    }
    m_raster.surface.reset();
    const geom::Rectangle box = contentBounds(true);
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
    if (!(width >= 1 && height >= 1 && width <= maxRasterSide && height <= maxRasterSide)) {
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    m_raster.surface.reset(surface);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -left, -top);
    const cairo_matrix_t part{world.a, world.b, world.c, world.d, 0, 0};
    cairo_transform(cr, &part);
    cairo_translate(cr, -m_origin.x, -m_origin.y);
    m_art->draw(cr, m_id);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    m_raster.blank = allAlpha(surface, 0);
    if (allAlpha(surface, 0xFF)) {
        m_raster.surface.reset(withoutAlpha(surface));
    }
    m_raster.a = world.a;
    m_raster.b = world.b;
    m_raster.c = world.c;
    m_raster.d = world.d;
    m_raster.left = static_cast<int>(left);
    m_raster.top = static_cast<int>(top);
    return true;
}

void SvgShape::drawContent(const RenderContext& context) const {
    const geom::Matrix& world = context.world();
    if (m_art == nullptr || !prepare(world) || m_raster.blank) {
        return;
    }
    context.paintTransformed([&] {
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, m_raster.surface.get(), std::round(world.tx) + m_raster.left,
                                 std::round(world.ty) + m_raster.top);
        cairo_paint(cr);
        cairo_restore(cr);
    });
}

bool SvgShape::hitContent(const geom::Point& local) const {
    return contentBounds(false).containsPoint(local);
}

} // namespace platform::display
