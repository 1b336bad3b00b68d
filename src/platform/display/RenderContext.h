#pragma once

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <optional>

typedef struct _cairo cairo_t;

namespace platform::display {

// Where and how one display object is painted: the cairo target, the matrix from the object's
// content space to device pixels, the colour transform gathered down the tree and the smoothing wish.
class RenderContext {
public:
    RenderContext(cairo_t* cr, const geom::Matrix& world, const geom::ColorTransform& colour, bool smoothing,
                  int maskDepth = 0)
        : m_cr(cr), m_world(world), m_colour(colour), m_smoothing(smoothing), m_maskDepth(maskDepth) {}

    [[nodiscard]] cairo_t* cairo() const { return m_cr; }
    [[nodiscard]] const geom::Matrix& world() const { return m_world; }
    [[nodiscard]] const geom::ColorTransform& colour() const { return m_colour; }
    [[nodiscard]] bool smoothing() const { return m_smoothing; }
    // How many masks are being drawn around this object; bounds mask-inside-mask recursion.
    [[nodiscard]] int maskDepth() const { return m_maskDepth; }

    [[nodiscard]] RenderContext withWorld(const geom::Matrix& world) const;
    [[nodiscard]] RenderContext withColour(const geom::ColorTransform& colour) const;
    // The same on a layer that covers area (whole pixels) of this target, with no colour of its own.
    [[nodiscard]] RenderContext onLayer(cairo_t* cr, const geom::Rectangle& area, int maskDepth) const;
    // The same, on a target known to be all one opaque colour (0xFFRRGGBB) until something is painted on it;
    // `colour` is reset then, and must outlive the contexts made from this one.
    [[nodiscard]] RenderContext withUniformTarget(std::optional<std::uint32_t>& colour) const;

    // The target's one colour while nothing has been painted on it since it was filled; none otherwise.
    [[nodiscard]] std::optional<std::uint32_t> uniformColour() const;
    // Tells that something is about to be painted on the target.
    void painting() const;

    // Where the target's top left lies on the picture painted: not at (0, 0) when the target is a layer of it.
    [[nodiscard]] const geom::Point& origin() const { return m_origin; }
    // The extents of the target's clip, in its pixels.
    [[nodiscard]] geom::Rectangle clipExtents() const;
    // The whole pixel of the target nearest to p, counted on the picture the target is a layer of: where content
    // snapped to whole pixels lands does not hang on where a layer begins.
    [[nodiscard]] geom::Point nearestPixel(const geom::Point& p) const;

    // Sets the cairo matrix to world(). A matrix that cannot be inverted (a zero scale) would put the
    // cairo context in an error state for good, so it is refused: false, nothing set.
    [[nodiscard]] bool applyMatrix() const;

    // Sets the cairo source to 0xRRGGBB at alpha, through the colour transform.
    void setSourceColour(std::uint32_t rgb, double alpha) const;
    // Whether 0xRRGGBB, through the colour transform, painted at any alpha over an opaque target of the
    // colour 0xFFRRGGBB leaves it as it is. Only channels at 0 or 255 blend back to themselves exactly, so
    // only a target and a colour made of those qualify.
    [[nodiscard]] bool sourceKeeps(std::uint32_t rgb, std::uint32_t target) const;

    // Runs paint so that the colour transform applies to everything it paints, for content whose colours
    // cannot be transformed one by one (text).
    void paintTransformed(const std::function<void()>& paint) const;

private:
    cairo_t* m_cr;
    geom::Matrix m_world;
    geom::ColorTransform m_colour;
    bool m_smoothing;
    int m_maskDepth;
    geom::Point m_origin;
    std::optional<std::uint32_t>* m_uniform = nullptr;
};

} // namespace platform::display
