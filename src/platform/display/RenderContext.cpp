/*
 * Holds the state for painting one display object on a cairo target, and makes changed copies of
 * it as a walk goes down the tree. Copies share the cairo context and the pointer to the target's
 * one colour, so painting() called on one is seen by all; onLayer starts without that pointer. The
 * methods are const, yet applyMatrix and setSourceColour change the shared cairo state, which
 * callers save and restore around them.
 */
#include "platform/display/RenderContext.h"

#include "platform/display/Argb.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {

// The sign of the determinant does not matter, so a mirrored matrix (determinant -1) passes, while
// a scale of 1e-7 both ways (1e-14) counts as not invertible.
bool usable(const geom::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty) && std::isfinite(det) && std::abs(det) > 1e-12;
}

void transformGroup(cairo_pattern_t* group, const geom::ColorTransform& ct) {
    cairo_surface_t* surface = nullptr;
    if (cairo_pattern_get_surface(group, &surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return;
    }
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
    // without them it may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        Argb::transform(reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride), width, ct);
    }
    cairo_surface_mark_dirty(surface);
}

// A channel of 0xRRGGBB through a colour transform's multiplier and offset, 0 to 255.
double transformedChannel(std::uint32_t rgb, int shift, double multiplier, double offset) {
    // 0x80 with multiplier 2 and offset 10 gives 266, held to 255. Fractions are kept, which makes
    // the comparison in sourceKeeps exact.
    return std::clamp(static_cast<double>((rgb >> shift) & 0xFFu) * multiplier + offset, 0.0, 255.0);
}

} // namespace

RenderContext RenderContext::withWorld(const geom::Matrix& world) const {
    RenderContext copy = *this;
    copy.m_world = world;
    return copy;
}

RenderContext RenderContext::withColour(const geom::ColorTransform& colour) const {
    RenderContext copy = *this;
    copy.m_colour = colour;
    return copy;
}

// Device pixel (area.x, area.y) becomes the layer's (0, 0). Origins add up through nested layers:
// one at 10 inside one at 100 has origin 110.
RenderContext RenderContext::onLayer(cairo_t* cr, const geom::Rectangle& area, int maskDepth) const {
    geom::Matrix shifted = m_world;
    shifted.translate(-area.x, -area.y);
    RenderContext layer(cr, shifted, m_colour, m_smoothing, maskDepth);
    layer.m_origin = {m_origin.x + area.x, m_origin.y + area.y};
    return layer;
}

geom::Rectangle RenderContext::clipExtents() const {
    cairo_save(m_cr);
    // Cairo reports the clip in user space; under the identity matrix that is device pixels.
    cairo_identity_matrix(m_cr);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    cairo_restore(m_cr);
    return {x1, y1, x2 - x1, y2 - y1};
}

// With origin 10, p.x = -2.5 is 7.5 on the picture, rounds to 8 and gives -2; rounding -2.5 by
// itself would give -3.
geom::Point RenderContext::nearestPixel(const geom::Point& p) const {
    return {std::round(p.x + m_origin.x) - m_origin.x, std::round(p.y + m_origin.y) - m_origin.y};
}

RenderContext RenderContext::withUniformTarget(std::optional<std::uint32_t>& colour) const {
    RenderContext copy = *this;
    copy.m_uniform = &colour;
    return copy;
}

std::optional<std::uint32_t> RenderContext::uniformColour() const {
    return m_uniform != nullptr ? *m_uniform : std::nullopt;
}

void RenderContext::painting() const {
    if (m_uniform != nullptr) {
        m_uniform->reset();
    }
}

// Replaces the cairo matrix instead of multiplying into it, so the order of earlier transforms
// does not matter.
bool RenderContext::applyMatrix() const {
    if (!usable(m_world)) {
        return false;
    }
    const cairo_matrix_t m{m_world.a, m_world.b, m_world.c, m_world.d, m_world.tx, m_world.ty};
    cairo_set_matrix(m_cr, &m);
    return true;
}

// Alpha runs from 0 to 1 but its offset from 0 to 255: alpha 0.5 with multiplier 1 and offset 51
// gives 0.7.
void RenderContext::setSourceColour(std::uint32_t rgb, double alpha) const {
    const auto channel = [rgb](int shift, double multiplier, double offset) {
        return transformedChannel(rgb, shift, multiplier, offset) / 255.0;
    };
    const geom::ColorTransform& ct = m_colour;
    cairo_set_source_rgba(m_cr, channel(16, ct.redMultiplier, ct.redOffset),
                          channel(8, ct.greenMultiplier, ct.greenOffset), channel(0, ct.blueMultiplier, ct.blueOffset),
                          std::clamp(alpha * ct.alphaMultiplier + ct.alphaOffset / 255.0, 0.0, 1.0));
}

// Black over 0xFF000000 qualifies; 0x202020 over 0xFF202020 does not, though the colours are
// equal.
bool RenderContext::sourceKeeps(std::uint32_t rgb, std::uint32_t target) const {
    if ((target >> 24) != 0xFFu) {
        return false;
    }
    const auto keeps = [&](int shift, double multiplier, double offset) {
        const double channel = transformedChannel(rgb, shift, multiplier, offset);
        const std::uint32_t under = (target >> shift) & 0xFFu;
        return (under == 0u || under == 0xFFu) && channel == static_cast<double>(under);
    };
    const geom::ColorTransform& ct = m_colour;
    return keeps(16, ct.redMultiplier, ct.redOffset) && keeps(8, ct.greenMultiplier, ct.greenOffset) &&
           keeps(0, ct.blueMultiplier, ct.blueOffset);
}

// The callback starts under the identity matrix, so it has to set its own, and it must not take
// colours from setSourceColour, which would apply the transform twice.
void RenderContext::paintTransformed(const std::function<void()>& paint) const {
    if (m_colour.isIdentity()) {
        paint();
        return;
    }
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_push_group(m_cr);
    paint();
    cairo_pattern_t* group = cairo_pop_group(m_cr);
    if (!m_colour.isAlphaOnly()) {
        transformGroup(group, m_colour);
    }
    cairo_set_source(m_cr, group);
    // A transform of more than alpha has already changed the group's pixels, alpha included, hence
    // the full 1.0 here.
    cairo_paint_with_alpha(m_cr, m_colour.isAlphaOnly() ? std::clamp(m_colour.alphaMultiplier, 0.0, 1.0) : 1.0);
    cairo_pattern_destroy(group);
    cairo_restore(m_cr);
}

} // namespace platform::display
