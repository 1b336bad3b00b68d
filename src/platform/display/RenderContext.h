#pragma once

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

#include <cstdint>
#include <functional>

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
    [[nodiscard]] RenderContext onTarget(cairo_t* cr, const geom::Matrix& world, int maskDepth) const;

    // Sets the cairo matrix to world(). A matrix that cannot be inverted (a zero scale) would put the
    // cairo context in an error state for good, so it is refused: false, nothing set.
    [[nodiscard]] bool applyMatrix() const;

    // Sets the cairo source to 0xRRGGBB at alpha, through the colour transform.
    void setSourceColour(std::uint32_t rgb, double alpha) const;

    // Runs paint so that the colour transform applies to everything it paints, for content whose colours
    // cannot be transformed one by one (text).
    void paintTransformed(const std::function<void()>& paint) const;

private:
    cairo_t* m_cr;
    geom::Matrix m_world;
    geom::ColorTransform m_colour;
    bool m_smoothing;
    int m_maskDepth;
};

} // namespace platform::display
