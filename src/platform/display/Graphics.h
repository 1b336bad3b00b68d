#pragma once

#include "platform/display/Fwd.h"
#include "platform/display/LineStyle.h"
#include "platform/display/PictureChanges.h"
#include "platform/geom/Fwd.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform::display {

// Vector drawing of a Sprite or a Shape, kept as a list of fills and strokes and drawn with cairo.
// A fill runs from beginFill to endFill (or the next beginFill) and closes itself; strokes drawn while
// a fill is open lie above that fill. Fills use the even-odd rule.
class Graphics {
public:
    void clear();
    // A thickness that is not a number ends stroking.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), std::uint32_t color = 0,
                   double alpha = 1.0, bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::normal,
                   CapsStyle caps = CapsStyle::round, JointStyle joints = JointStyle::round, double miterLimit = 3.0);
    void beginFill(std::uint32_t color, double alpha = 1.0);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Quadratic curve through the control point (cx, cy) to the anchor (ax, ay).
    void curveTo(double cx, double cy, double ax, double ay);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight defaults to ellipseWidth; corner sizes are limited to the rectangle's.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    [[nodiscard]] bool empty() const { return m_elements.empty(); }
    [[nodiscard]] geom::Rectangle bounds(bool withStrokes) const;
    // Where drawing through world puts pixels, in the target's pixels: a stroke that keeps its width (or the thinnest
    // one) has it there.
    [[nodiscard]] geom::Rectangle drawnBounds(const geom::Matrix& world) const;
    void draw(const RenderContext& context) const;
    // Whether drawing leaves a target all of the opaque colour 0xFFRRGGBB as it is: fills only, each of a
    // colour that blends back into the target's exactly (RenderContext::sourceKeeps).
    [[nodiscard]] bool keepsUniform(std::uint32_t colour, const RenderContext& context) const;
    // Whether a point of the owner's content space is on a fill or a stroke.
    [[nodiscard]] bool hitTest(const geom::Point& p) const;

private:
    enum class Op { move, line, curve, close };
    struct Segment {
        Op op;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    };
    struct Element {
        bool fill = false;
        std::uint32_t color = 0;
        double alpha = 1.0;
        LineStyle line;
        std::vector<Segment> path;
    };

    void addSegment(const Segment& segment);
    void startSubpath(Element& element) const;
    // Adds a closed shape starting at `start`; the pen ends back there.
    void addClosedShape(const geom::Point& start, const std::vector<Segment>& segments);
    static void trace(cairo_t* cr, const Element& element);
    // The elements' extents in content space, strokes with their width or as bare paths; those whose width is kept
    // in the target's pixels left out unless keptWidths.
    [[nodiscard]] geom::Rectangle measure(bool withStrokes, bool keptWidths) const;
    // Whether the element is a stroke whose width is measured in the target's pixels.
    static bool keepsWidth(const Element& element);
    // Where such a stroke draws through world.
    static geom::Rectangle fixedStrokeBounds(const Element& element, const geom::Matrix& world);
    static void setStroke(cairo_t* cr, const LineStyle& line);
    // Every change of what is drawn comes through here.
    void invalidate() {
        PictureChanges::note();
        m_bounds.reset();
        m_strokeBounds.reset();
        m_scaledBounds.reset();
    }

    std::vector<Element> m_elements;
    std::optional<std::size_t> m_fill;
    std::optional<std::size_t> m_stroke;
    std::optional<LineStyle> m_line;
    geom::Point m_pen;
    mutable std::optional<geom::Rectangle> m_bounds;
    mutable std::optional<geom::Rectangle> m_strokeBounds;
    // The bounds of the fills and of the strokes that scale with the drawing.
    mutable std::optional<geom::Rectangle> m_scaledBounds;
};

} // namespace platform::display
