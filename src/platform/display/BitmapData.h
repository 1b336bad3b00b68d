#pragma once

#include "platform/display/BitmapDataChannel.h"
#include "platform/display/Fwd.h"
#include "platform/filters/Fwd.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef union pixman_image pixman_image_t;

namespace platform::display {

// A rectangle of 32-bit pixels, stored premultiplied (cairo's ARGB32), shared by std::shared_ptr.
// Colours going in and out are un-premultiplied 0xAARRGGBB. An opaque bitmap keeps every alpha at 0xFF.
// Rectangles and points are rounded to whole pixels and clipped to both bitmaps.
class BitmapData {
public:
    static constexpr int maxSide = 8192;
    static constexpr std::int64_t maxPixels = 16777216;

    // Null when a side is not in 1..maxSide or the area exceeds maxPixels.
    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              std::uint32_t fillColor = 0xFFFFFFFFu);

    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // After dispose the bitmap is 0 x 0 and every operation on it does nothing.
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] geom::Rectangle rect() const { return {0.0, 0.0, double(m_width), double(m_height)}; }
    [[nodiscard]] bool transparent() const { return m_transparent; }

    // Un-premultiplied colour; 0 outside the bitmap.
    [[nodiscard]] std::uint32_t getPixel32(int x, int y) const;
    // 0xRRGGBB of getPixel32.
    [[nodiscard]] std::uint32_t getPixel(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const geom::Rectangle& area, std::uint32_t argb);

    // With mergeAlpha the source is blended over this bitmap; without, it replaces the pixels.
    void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                    bool mergeAlpha = false);
    void copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                     BitmapDataChannel sourceChannel, BitmapDataChannel destChannel);

    // Draws a display object as if it were at the root of a tree: its own transform, colour transform
    // and visibility are ignored; its filters, mask and scroll rectangle apply.
    void draw(const DisplayObject& source, const geom::Matrix& matrix = {}, const geom::ColorTransform& ct = {},
              bool smoothing = false);
    void draw(const BitmapData& source, const geom::Matrix& matrix = {}, const geom::ColorTransform& ct = {},
              bool smoothing = false);
    // Fills area (whole pixels) with the opaque colour 0xRRGGBB, then draws source over it there as draw() does;
    // the pixels outside area stay as they were. Content that would leave the area all that colour is not drawn:
    // the pixels are those of fillRect then draw.
    void fillAndDraw(std::uint32_t rgb, const DisplayObject& source, const geom::Rectangle& area);

    // Copies sourceRect of source to destPoint, then runs the filter over the copied area.
    void applyFilter(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                     const filters::BitmapFilter& filter);
    // The area a filter touches when applied to sourceRect.
    [[nodiscard]] geom::Rectangle generateFilterRect(const geom::Rectangle& sourceRect,
                                                     const filters::BitmapFilter& filter) const;

    // Null for a disposed bitmap.
    [[nodiscard]] std::shared_ptr<BitmapData> clone() const;
    void dispose();

    // Direct access for the renderer and the filters; null or empty after dispose. Writes through
    // pixels() are seen by later cairo drawing.
    [[nodiscard]] cairo_surface_t* surface() const { return m_surface; }
    [[nodiscard]] pixman_image_t* pixmanImage() const { return m_pixman; }
    [[nodiscard]] std::span<std::uint32_t> pixels();
    [[nodiscard]] std::span<const std::uint32_t> pixels() const;
    // Paints the bitmap, or only its whole pixels within `area`, through the context's matrix, colour
    // transform and smoothing. Smoothing never samples pixels outside what is painted.
    void paint(const RenderContext& context, const std::optional<geom::Rectangle>& area = std::nullopt) const;

private:
    BitmapData(int width, int height, bool transparent);

    [[nodiscard]] std::uint32_t* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    void forceOpaque(int x, int y, int w, int h);

    int m_width;
    int m_height;
    bool m_transparent;
    std::vector<std::uint32_t> m_pixels;
    cairo_surface_t* m_surface = nullptr;
    pixman_image_t* m_pixman = nullptr;
};

} // namespace platform::display
