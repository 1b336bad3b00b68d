#include "platform/display/Resampler.h"

#include "platform/display/RenderContext.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace platform::display {

namespace {

constexpr double unit = 65536.0;

struct ImageRelease {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageRelease>;

bool fits(double v) {
    return std::isfinite(v) && std::abs(v) < static_cast<double>(std::numeric_limits<pixman_fixed_t>::max());
}

// The transform pixman samples `view` with for a target whose top left is the picture's pixel `corner`. A picture
// pixel P is sampled at L (P - A) + C in 16.16 units: L is the inverse's linear part, A the picture pixel that holds
// the image's origin, C the exact place A's centre maps to; nothing there hangs on `corner`. pixman maps the target's
// pixel (i, j) to L (i, j) + t + h, h being what its rounding adds for the pixel's centre.
std::optional<pixman_transform_t> sampling(const geom::Matrix& toPicture, const geom::Rectangle& shown,
                                           const geom::Point& corner) {
    geom::Matrix inverse = toPicture;
    if (!inverse.invert()) {
        return std::nullopt;
    }
    const double anchorX = std::floor(toPicture.tx);
    const double anchorY = std::floor(toPicture.ty);
    const geom::Point centre = inverse.transformPoint({anchorX + 0.5, anchorY + 0.5});
    const double linear[2][2] = {{inverse.a * unit, inverse.c * unit}, {inverse.b * unit, inverse.d * unit}};
    const double exact[2] = {(centre.x - shown.x) * unit, (centre.y - shown.y) * unit};
    const double fromAnchor[2] = {corner.x - anchorX, corner.y - anchorY};
    pixman_transform_t transform{};
    for (int row = 0; row < 2; ++row) {
        const double l0 = std::round(linear[row][0]);
        const double l1 = std::round(linear[row][1]);
        const double c = std::round(exact[row]);
        const double h = std::floor((l0 + l1 + 1.0) / 2.0);
        const double t = l0 * fromAnchor[0] + l1 * fromAnchor[1] + c - h;
        if (!fits(l0) || !fits(l1) || !fits(t)) {
            return std::nullopt;
        }
        transform.matrix[row][0] = static_cast<pixman_fixed_t>(l0);
        transform.matrix[row][1] = static_cast<pixman_fixed_t>(l1);
        transform.matrix[row][2] = static_cast<pixman_fixed_t>(t);
    }
    transform.matrix[2][2] = pixman_fixed_1;
    return transform;
}

// How much of each pixel of the picture's `drawn` the shown rectangle covers through toPicture. pixman's rasteriser
// walks each edge from its own ends, wherever the pixels it fills begin: cairo's moves an edge that crosses what it
// fills, so that an edge cut by the painted area would be smoothed otherwise than whole.
Image coverage(const geom::Matrix& toPicture, const geom::Rectangle& shown, const geom::Rectangle& drawn) {
    Image mask(
        pixman_image_create_bits(PIXMAN_a8, static_cast<int>(drawn.width), static_cast<int>(drawn.height), nullptr, 0));
    if (!mask) {
        return mask;
    }
    const auto fixed = [&](double x, double y) {
        const geom::Point p = toPicture.transformPoint({x, y});
        return pixman_point_fixed_t{static_cast<pixman_fixed_t>(std::lround(p.x * unit)),
                                    static_cast<pixman_fixed_t>(std::lround(p.y * unit))};
    };
    const pixman_point_fixed_t corners[] = {fixed(shown.left(), shown.top()), fixed(shown.right(), shown.top()),
                                            fixed(shown.right(), shown.bottom()), fixed(shown.left(), shown.bottom())};
    const pixman_triangle_t halves[] = {{corners[0], corners[1], corners[2]}, {corners[0], corners[2], corners[3]}};
    pixman_add_triangles(mask.get(), static_cast<std::int32_t>(-drawn.x), static_cast<std::int32_t>(-drawn.y), 2,
                         halves);
    return mask;
}

// The shown pixels of image sampled through toPicture over the picture's `area`, their edges smoothed; null when it
// cannot be done.
Image sampled(pixman_image_t* image, const geom::Rectangle& shown, const geom::Matrix& toPicture,
              const geom::Rectangle& area, bool smoothing) {
    const auto transform = sampling(toPicture, shown, {area.x, area.y});
    if (!transform) {
        return nullptr;
    }
    const int stride = pixman_image_get_stride(image);
    auto* first = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixman_image_get_data(image)) +
                                                   static_cast<std::ptrdiff_t>(shown.y) * stride) +
                  static_cast<std::ptrdiff_t>(shown.x);
    const Image view(pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(shown.width),
                                              static_cast<int>(shown.height), first, stride));
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.height);
    Image samples(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0));
    const Image edges = coverage(toPicture, shown, area);
    if (!view || !samples || !edges) {
        return nullptr;
    }
    pixman_image_set_transform(view.get(), &*transform);
    pixman_image_set_filter(view.get(), smoothing ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(view.get(), PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, view.get(), edges.get(), samples.get(), 0, 0, 0, 0, 0, 0, width, height);
    return samples;
}

} // namespace

bool Resampler::paint(pixman_image_t* image, const geom::Rectangle& shown, const RenderContext& context, double alpha) {
    const geom::Matrix& world = context.world();
    const geom::Rectangle drawn = world.transformBounds(shown).pixelBounds().intersection(context.clipExtents());
    if (drawn.isEmpty()) {
        return true;
    }
    const geom::Point& origin = context.origin();
    geom::Matrix toPicture = world;
    toPicture.translate(origin.x, origin.y);
    const Image samples =
        sampled(image, shown, toPicture, {drawn.x + origin.x, drawn.y + origin.y, drawn.width, drawn.height},
                context.smoothing());
    if (!samples) {
        return false;
    }
    cairo_t* cr = context.cairo();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixman_image_get_data(samples.get())), CAIRO_FORMAT_ARGB32,
        pixman_image_get_width(samples.get()), pixman_image_get_height(samples.get()),
        pixman_image_get_stride(samples.get()));
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface, drawn.x, drawn.y);
    cairo_paint_with_alpha(cr, alpha);
    // The target no longer reads the samples once the source is let go.
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return true;
}

} // namespace platform::display
