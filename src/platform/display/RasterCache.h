#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform::display {

// Content turned into pixels once for one linear part of the world matrix (scale, rotation, skew) and
// then placed on whole pixels, so that showing it again costs one copy. Whoever changes the content clears it.
class RasterCache {
public:
    RasterCache();
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;
    RasterCache(RasterCache&&) noexcept;
    RasterCache& operator=(RasterCache&&) noexcept;

    // Whether it holds pixels drawn for that matrix's linear part.
    [[nodiscard]] bool holds(const geom::Matrix& world) const;
    // Draws the content's box through `content`, which gets a context whose user space is the content's, into
    // pixels for the matrix's linear part. False, holding nothing, for an empty box or one that would be
    // more than 4096 pixels on a side or more than maxPixels in all.
    bool draw(const geom::Matrix& world, const geom::Rectangle& box, const std::function<void(cairo_t*)>& content,
              std::uint64_t maxPixels = std::numeric_limits<std::uint64_t>::max());
    // The pixels held, or null; a replacement must be of the same size.
    [[nodiscard]] cairo_surface_t* surface() const { return m_surface.get(); }
    void replace(cairo_surface_t* surface);
    void clear();
    // Paints the pixels with the content's origin at the whole pixel `origin` (RenderContext::nearestPixel of the
    // matrix's translation).
    void paint(cairo_t* cr, const geom::Point& origin) const;
    // Where paint puts the pixels of content within box drawn through world, whichever whole pixel is nearest.
    [[nodiscard]] static geom::Rectangle placedBounds(const geom::Matrix& world, const geom::Rectangle& box);

private:
    struct SurfaceRelease {
        void operator()(cairo_surface_t* surface) const;
    };

    geom::Matrix m_linear;
    // Where the pixels' top left lies from the content's origin, in device pixels.
    int m_left = 0;
    int m_top = 0;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> m_surface;
};

} // namespace platform::display
