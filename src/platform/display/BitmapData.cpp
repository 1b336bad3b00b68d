#include "platform/display/BitmapData.h"

#include "platform/display/Argb.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/PictureChanges.h"
#include "platform/display/RenderContext.h"
#include "platform/display/Renderer.h"
#include "platform/display/Resampler.h"
#include "platform/filters/BitmapFilter.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::display {

namespace {

// Whole pixel nearest to v, kept far from int overflow; NaN gives 0.
int toPixel(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(std::floor(v + 0.5), -1073741824.0, 1073741824.0));
}

struct Region {
    int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
};

Region clipCopy(const geom::Rectangle& sourceRect, const geom::Point& destPoint, int srcW, int srcH, int dstW,
                int dstH) {
    Region r;
    r.sx = toPixel(sourceRect.x);
    r.sy = toPixel(sourceRect.y);
    r.w = toPixel(sourceRect.x + sourceRect.width) - r.sx;
    r.h = toPixel(sourceRect.y + sourceRect.height) - r.sy;
    r.dx = toPixel(destPoint.x);
    r.dy = toPixel(destPoint.y);
    const auto clipLow = [](int& low, int& other, int& size) {
        if (low < 0) {
            other -= low;
            size += low;
            low = 0;
        }
    };
    clipLow(r.sx, r.dx, r.w);
    clipLow(r.sy, r.dy, r.h);
    clipLow(r.dx, r.sx, r.w);
    clipLow(r.dy, r.sy, r.h);
    r.w = std::min({r.w, srcW - r.sx, dstW - r.dx});
    r.h = std::min({r.h, srcH - r.sy, dstH - r.dy});
    return r;
}

int channelShift(BitmapDataChannel channel) {
    switch (channel) {
        case BitmapDataChannel::red:
            return 16;
        case BitmapDataChannel::green:
            return 8;
        case BitmapDataChannel::blue:
            return 0;
        case BitmapDataChannel::alpha:
            return 24;
    }
    return -1;
}

bool isIntegerTranslation(const geom::Matrix& m) {
    return m.a == 1.0 && m.b == 0.0 && m.c == 0.0 && m.d == 1.0 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
}

} // namespace

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent, std::uint32_t fillColor) {
    if (width < 1 || height < 1 || width > maxSide || height > maxSide ||
        static_cast<std::int64_t>(width) * height > maxPixels) {
        return nullptr;
    }
    std::shared_ptr<BitmapData> bitmap(new BitmapData(width, height, transparent));
    if (cairo_surface_status(bitmap->m_surface) != CAIRO_STATUS_SUCCESS || bitmap->m_pixman == nullptr) {
        return nullptr;
    }
    const std::uint32_t pixel = Argb::premultiply(transparent ? fillColor : (fillColor | 0xFF000000u));
    // The pixels start transparent black: a decoder or a layer about to be drawn on asks for no more.
    if (pixel != 0u) {
        std::fill(bitmap->m_pixels.begin(), bitmap->m_pixels.end(), pixel);
    }
    return bitmap;
}

BitmapData::BitmapData(int width, int height, bool transparent)
    : m_width(width), m_height(height), m_transparent(transparent), m_pixels(static_cast<std::size_t>(width) * height) {
    auto* bytes = reinterpret_cast<unsigned char*>(m_pixels.data());
    m_surface = cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, width, height, width * 4);
    m_pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_pixels.data(), width * 4);
}

BitmapData::~BitmapData() {
    dispose();
}

void BitmapData::dispose() {
    if (m_surface != nullptr) {
        PictureChanges::note();
    }
    if (m_pixman != nullptr) {
        pixman_image_unref(m_pixman);
        m_pixman = nullptr;
    }
    if (m_surface != nullptr) {
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    m_pixels = {};
    m_width = 0;
    m_height = 0;
}

std::span<std::uint32_t> BitmapData::pixels() {
    if (m_surface == nullptr) {
        return {};
    }
    // Whoever asks may write.
    PictureChanges::note();
    cairo_surface_flush(m_surface);
    cairo_surface_mark_dirty(m_surface);
    return m_pixels;
}

std::span<const std::uint32_t> BitmapData::pixels() const {
    if (m_surface == nullptr) {
        return {};
    }
    cairo_surface_flush(m_surface);
    return m_pixels;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0u;
    }
    return Argb::unpremultiply(pixels()[static_cast<std::size_t>(y) * m_width + x]);
}

std::uint32_t BitmapData::getPixel(int x, int y) const {
    return getPixel32(x, y) & 0xFFFFFFu;
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    PictureChanges::note();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    pixels()[static_cast<std::size_t>(y) * m_width + x] =
        Argb::premultiply(m_transparent ? argb : (argb | 0xFF000000u));
}

void BitmapData::fillRect(const geom::Rectangle& area, std::uint32_t argb) {
    PictureChanges::note();
    const Region r = clipCopy(area, {area.x, area.y}, m_width, m_height, m_width, m_height);
    if (r.empty()) {
        return;
    }
    const std::uint32_t pixel = Argb::premultiply(m_transparent ? argb : (argb | 0xFF000000u));
    (void)pixels();
    // pixman's fill is vectorised; a stage picture is filled every frame.
    if (pixman_fill(m_pixels.data(), m_width, 32, r.dx, r.dy, r.w, r.h, pixel)) {
        return;
    }
    for (int y = r.dy; y < r.dy + r.h; ++y) {
        std::fill_n(row(y) + r.dx, r.w, pixel);
    }
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                            bool mergeAlpha) {
    PictureChanges::note();
    if (&source == this) {
        if (const auto copy = clone()) {
            copyPixels(*copy, sourceRect, destPoint, mergeAlpha);
        }
        return;
    }
    if (m_surface == nullptr || source.m_surface == nullptr) {
        return;
    }
    const Region r = clipCopy(sourceRect, destPoint, source.m_width, source.m_height, m_width, m_height);
    if (r.empty()) {
        return;
    }
    const bool blend = mergeAlpha && source.m_transparent;
    cairo_surface_flush(source.m_surface);
    cairo_surface_flush(m_surface);
    pixman_image_composite32(blend ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, source.m_pixman, nullptr, m_pixman, r.sx, r.sy, 0,
                             0, r.dx, r.dy, r.w, r.h);
    cairo_surface_mark_dirty_rectangle(m_surface, r.dx, r.dy, r.w, r.h);
    if (!m_transparent && !blend && source.m_transparent) {
        forceOpaque(r.dx, r.dy, r.w, r.h);
    }
}

void BitmapData::forceOpaque(int x, int y, int w, int h) {
    (void)pixels();
    for (int j = y; j < y + h; ++j) {
        std::uint32_t* p = row(j) + x;
        for (int i = 0; i < w; ++i) {
            p[i] = Argb::unpremultiply(p[i]) | 0xFF000000u;
        }
    }
}

void BitmapData::copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                             BitmapDataChannel sourceChannel, BitmapDataChannel destChannel) {
    PictureChanges::note();
    const int from = channelShift(sourceChannel);
    const int to = channelShift(destChannel);
    if (from < 0 || to < 0 || (to == 24 && !m_transparent)) {
        return;
    }
    if (&source == this) {
        if (const auto copy = clone()) {
            copyChannel(*copy, sourceRect, destPoint, sourceChannel, destChannel);
        }
        return;
    }
    const Region r = clipCopy(sourceRect, destPoint, source.m_width, source.m_height, m_width, m_height);
    if (r.empty() || m_surface == nullptr || source.m_surface == nullptr) {
        return;
    }
    const std::span<const std::uint32_t> src = source.pixels();
    (void)pixels();
    for (int j = 0; j < r.h; ++j) {
        const std::uint32_t* s = src.data() + static_cast<std::size_t>(r.sy + j) * source.m_width + r.sx;
        std::uint32_t* d = row(r.dy + j) + r.dx;
        for (int i = 0; i < r.w; ++i) {
            const std::uint32_t value = (Argb::unpremultiply(s[i]) >> from) & 0xFFu;
            const std::uint32_t colour = Argb::unpremultiply(d[i]) & ~(0xFFu << to);
            d[i] = Argb::premultiply(colour | (value << to));
        }
    }
}

void BitmapData::draw(const DisplayObject& source, const geom::Matrix& matrix, const geom::ColorTransform& ct,
                      bool smoothing) {
    PictureChanges::note();
    if (m_surface == nullptr) {
        return;
    }
    cairo_t* cr = cairo_create(m_surface);
    Renderer::drawRoot(source, RenderContext(cr, matrix, ct, smoothing));
    cairo_destroy(cr);
}

void BitmapData::fillAndDraw(std::uint32_t rgb, const DisplayObject& source, const geom::Rectangle& area) {
    PictureChanges::note();
    const std::uint32_t colour = 0xFF000000u | rgb;
    const geom::Rectangle filled = area.pixelBounds().intersection(rect());
    fillRect(filled, colour);
    if (m_surface == nullptr || filled.isEmpty()) {
        return;
    }
    std::optional<std::uint32_t> uniform = colour;
    cairo_t* cr = cairo_create(m_surface);
    cairo_rectangle(cr, filled.x, filled.y, filled.width, filled.height);
    cairo_clip(cr);
    Renderer::drawRoot(source, RenderContext(cr, {}, {}, false).withUniformTarget(uniform));
    cairo_destroy(cr);
}

void BitmapData::draw(const BitmapData& source, const geom::Matrix& matrix, const geom::ColorTransform& ct,
                      bool smoothing) {
    PictureChanges::note();
    if (&source == this) {
        if (const auto copy = clone()) {
            draw(*copy, matrix, ct, smoothing);
        }
        return;
    }
    if (m_surface == nullptr || source.m_surface == nullptr) {
        return;
    }
    if (ct.isIdentity() && isIntegerTranslation(matrix)) {
        copyPixels(source, source.rect(), {matrix.tx, matrix.ty}, true);
        return;
    }
    cairo_t* cr = cairo_create(m_surface);
    source.paint(RenderContext(cr, matrix, ct, smoothing));
    cairo_destroy(cr);
}

void BitmapData::paint(const RenderContext& context, const std::optional<geom::Rectangle>& area) const {
    if (m_surface == nullptr) {
        return;
    }
    const geom::Rectangle shown = area ? area->pixelBounds().intersection(rect()) : rect();
    if (shown.isEmpty()) {
        return;
    }
    const geom::ColorTransform& ct = context.colour();
    if (!ct.isIdentity() && !ct.isAlphaOnly()) {
        if (const auto transformed = clone()) {
            const std::span<std::uint32_t> px = transformed->pixels();
            Argb::transform(px.data(), static_cast<int>(px.size()), ct);
            transformed->paint(context.withColour({}), shown);
        }
        return;
    }
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    if (context.applyMatrix()) {
        const double alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        const geom::Matrix& world = context.world();
        const bool moved = world.a == 1.0 && world.b == 0.0 && world.c == 0.0 && world.d == 1.0;
        cairo_surface_flush(m_surface);
        if (moved || !Resampler::paint(m_pixman, shown, context, alpha)) {
            // A sub-surface with padded edges keeps bilinear sampling inside the shown pixels, so a frame
            // of an atlas never picks up its neighbour's colours.
            cairo_surface_t* source = shown == rect() ? cairo_surface_reference(m_surface)
                                                      : cairo_surface_create_for_rectangle(m_surface, shown.x, shown.y,
                                                                                           shown.width, shown.height);
            cairo_set_source_surface(cr, source, shown.x, shown.y);
            cairo_pattern_t* pattern = cairo_get_source(cr);
            cairo_pattern_set_filter(pattern, context.smoothing() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_rectangle(cr, shown.x, shown.y, shown.width, shown.height);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
            cairo_surface_destroy(source);
        }
    }
    cairo_restore(cr);
}

void BitmapData::applyFilter(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                             const filters::BitmapFilter& filter) {
    PictureChanges::note();
    const geom::Rectangle area(toPixel(sourceRect.x), toPixel(sourceRect.y),
                               toPixel(sourceRect.right()) - toPixel(sourceRect.x),
                               toPixel(sourceRect.bottom()) - toPixel(sourceRect.y));
    // A shadow moved away from a hidden object still reads the object where it lies.
    const geom::Rectangle grown = generateFilterRect(area, filter).unionWith(area);
    const auto work = create(static_cast<int>(grown.width), static_cast<int>(grown.height), true, 0u);
    if (work == nullptr || m_surface == nullptr) {
        return;
    }
    work->copyPixels(source, area, {area.x - grown.x, area.y - grown.y}, false);
    filter.apply(*work);
    copyPixels(*work, work->rect(), {destPoint.x + grown.x - area.x, destPoint.y + grown.y - area.y}, false);
}

geom::Rectangle BitmapData::generateFilterRect(const geom::Rectangle& sourceRect,
                                               const filters::BitmapFilter& filter) const {
    return filter.affectedRect(sourceRect);
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (m_surface == nullptr) {
        return nullptr;
    }
    auto copy = create(m_width, m_height, m_transparent, 0u);
    if (copy != nullptr) {
        const std::span<const std::uint32_t> from = pixels();
        std::copy(from.begin(), from.end(), copy->m_pixels.begin());
    }
    return copy;
}

} // namespace platform::display
