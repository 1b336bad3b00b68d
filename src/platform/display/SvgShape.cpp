/*
 * Shows one element of a picture through a cached raster that is redrawn only when it no longer
 * holds the wanted matrix. Painting asks prepare for the raster, which also sorts the result:
 * wholly transparent pixels are not painted at all, and wholly opaque ones are swapped for a
 * surface without alpha. Bounds, hit test and drawing share the same shift by the origin, so a
 * change to one must reach the others.
 */
#include "platform/display/SvgShape.h"

#include "platform/display/RenderContext.h"
#include "platform/display/SvgArt.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform::display {

namespace {

// Whether every pixel of the surface has that alpha.
bool allAlpha(cairo_surface_t* surface, std::uint32_t alpha) {
    // Each pixel is read as a native 32-bit word with alpha in the top byte, which is cairo's
    // ARGB32 layout.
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
    // The caller owns the new surface.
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

} // namespace

SvgShape::SvgShape(std::shared_ptr<const SvgArt> art, std::string id, geom::Point origin)
    : m_art(std::move(art)), m_id(std::move(id)), m_origin(origin) {}

SvgShape::~SvgShape() = default;

geom::Rectangle SvgShape::contentBounds(bool withStrokes) const {
    auto box = m_art == nullptr ? std::nullopt : m_art->bounds(m_id, withStrokes);
    if (!box) {
        return {};
    }
    // From picture to object coordinates: with the origin at x 10, a box starting at x 15 starts
    // at 5 here.
    box->offset(-m_origin.x, -m_origin.y);
    return *box;
}

geom::Rectangle SvgShape::drawnContentBounds(const geom::Matrix& world) const {
    return RasterCache::placedBounds(world, contentBounds(true));
}

bool SvgShape::prepare(const geom::Matrix& world) const {
    if (m_raster.holds(world)) {
        return true;
    }
    // Larger pictures of one element, or costlier ones, are not kept: the element is then not shown.
    if (!m_raster.draw(
            world, contentBounds(true),
            [this](cairo_t* cr) {
                cairo_translate(cr, -m_origin.x, -m_origin.y);
                m_art->draw(cr, m_id);
            },
            m_art->maxPixels(m_id, world))) {
        return false;
    }
    // Judged once for each drawing; the early return above relies on the flag still matching the
    // raster.
    m_blank = allAlpha(m_raster.surface(), 0);
    if (allAlpha(m_raster.surface(), 0xFF)) {
        m_raster.replace(withoutAlpha(m_raster.surface()));
    }
    return true;
}

void SvgShape::drawContent(const RenderContext& context) const {
    const geom::Matrix& world = context.world();
    // The order matters: prepare uses m_art unchecked, and m_blank is only up to date after
    // prepare has succeeded.
    if (m_art == nullptr || !prepare(world) || m_blank) {
        return;
    }
    context.paintTransformed([&] { m_raster.paint(context.cairo(), context.nearestPixel({world.tx, world.ty})); });
}

bool SvgShape::hitContent(const geom::Point& local) const {
    return contentBounds(false).containsPoint(local);
}

} // namespace platform::display
