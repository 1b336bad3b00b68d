/*
 * Records drawing calls as a list of elements, each a fill or a stroke with its own path, and
 * replays that list through cairo to paint, measure or hit-test it. Shapes come down to moveTo and
 * addSegment, which appends to the open fill and to the current stroke, both named by their index
 * in m_elements, and then moves the pen. A change of the list ends in invalidate(), which drops
 * the cached bounds that bounds() and drawnBounds() fill on demand. Measuring and hit tests share
 * a one-pixel context, while painting uses that of the RenderContext.
 */
#include "platform/display/Graphics.h"

#include "platform/display/RenderContext.h"
#include "platform/geom/Matrix.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>

namespace platform::display {

namespace {

// Bezier handle length of a quarter ellipse, relative to its radius.
constexpr double kappa = 0.5522847498307936;

// One NaN or infinity among the arguments makes the callers drop the whole call, so the path and
// the pen stay as they were.
bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Limits an alpha to 0..1, so 1.7 gives 1 and -0.2 gives 0; a value that is not finite counts as
// opaque, minus infinity included.
double unit(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
}

// A context on a 1 x 1 surface, for path extents and point tests that need no pixels.
cairo_t* measuringContext() {
    struct Holder {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        ~Holder() {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    };
    // Built at the first call and then shared, so a line width or fill rule set by one caller is
    // still there for the next. Only the path is cleared here; callers set whatever else they
    // depend on. The matrix stays the identity, which keeps results in content space.
    static Holder holder;
    cairo_new_path(holder.cr);
    return holder.cr;
}

} // namespace

void Graphics::clear() {
    // Some renderers clear their drawing every frame: clearing none changes no picture.
    const bool drew = !m_elements.empty();
    m_elements.clear();
    // Both indices point into the list just emptied and must go with it. The line style goes too,
    // so later segments draw no stroke until lineStyle is called again.
    m_fill.reset();
    m_stroke.reset();
    m_line.reset();
    m_pen = {};
    if (drew) {
        invalidate();
    }
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, bool pixelHinting,
                         LineScaleMode scaleMode, CapsStyle caps, JointStyle joints, double miterLimit) {
    // Letting go of the current stroke makes the next segment open a new element with the new
    // style, while lines already drawn keep theirs. Nothing is invalidated, since a style by
    // itself draws nothing.
    m_stroke.reset();
    if (std::isnan(thickness)) {
        m_line.reset();
        return;
    }
    // Out of range values are brought in rather than refused: a thickness of 300 is kept as 255
    // and -2 as 0, a miter limit of 0.5 as 1.
    m_line = LineStyle{std::clamp(thickness, 0.0, 255.0),
                       color & 0xFFFFFFu,
                       unit(alpha),
                       pixelHinting,
                       scaleMode,
                       caps,
                       joints,
                       std::isfinite(miterLimit) ? std::clamp(miterLimit, 1.0, 255.0) : 3.0};
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    endFill();
    Element fill;
    fill.fill = true;
    fill.color = color & 0xFFFFFFu;
    fill.alpha = unit(alpha);
    m_elements.push_back(std::move(fill));
    // An index, because a later push_back may move the elements in memory and leave a pointer
    // dangling.
    m_fill = m_elements.size() - 1;
    // The next segment then opens a stroke placed after this fill in the list, which paints it
    // above; going on with the old stroke would put it underneath.
    m_stroke.reset();
    invalidate();
}

void Graphics::endFill() {
    // The element stays in the list with its path left open, as cairo closes subpaths by itself
    // when it fills.
    m_fill.reset();
}

void Graphics::moveTo(double x, double y) {
    if (!allFinite({x, y})) {
        return;
    }
    m_pen = {x, y};
    // Only the fill records the move at once. A stroke gets its own from startSubpath when the
    // next segment arrives, so moves alone never create a stroke element.
    if (m_fill) {
        m_elements[*m_fill].path.push_back({Op::move, x, y});
        invalidate();
    }
}

void Graphics::lineTo(double x, double y) {
    if (allFinite({x, y})) {
        addSegment({Op::line, x, y});
    }
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    if (!allFinite({cx, cy, ax, ay})) {
        return;
    }
    // The path holds cubic curves, so the quadratic is raised to a cubic of the same shape: each
    // handle lies two thirds of the way from its end point to the control point. From a pen at (0,
    // 0) with control (3, 3) and anchor (6, 0), the handles are (2, 2) and (4, 2).
    const geom::Point p = m_pen;
    addSegment({Op::curve, p.x + 2.0 / 3.0 * (cx - p.x), p.y + 2.0 / 3.0 * (cy - p.y), ax + 2.0 / 3.0 * (cx - ax),
                ay + 2.0 / 3.0 * (cy - ay), ax, ay});
}

// Makes the path go on from the pen, adding a move unless its last segment already ends there. The
// exact comparison works because the pen is a copy of the last segment's end point.
void Graphics::startSubpath(Element& element) const {
    bool continues = false;
    if (!element.path.empty()) {
        const Segment& last = element.path.back();
        const double endX = last.op == Op::curve ? last.x3 : last.x1;
        const double endY = last.op == Op::curve ? last.y3 : last.y1;
        // A close carries zeros as coordinates, so without the test of op a pen at (0, 0) would
        // pass for its continuation.
        continues = last.op != Op::close && endX == m_pen.x && endY == m_pen.y;
    }
    if (!continues) {
        element.path.push_back({Op::move, m_pen.x, m_pen.y});
    }
}

void Graphics::addSegment(const Segment& segment) {
    if (m_fill) {
        Element& fill = m_elements[*m_fill];
        startSubpath(fill);
        fill.path.push_back(segment);
    }
    if (m_line) {
        // The element is created by the first segment that needs it, so a style that is set but
        // never used leaves nothing in the list.
        if (!m_stroke) {
            Element stroke;
            stroke.line = *m_line;
            m_elements.push_back(std::move(stroke));
            m_stroke = m_elements.size() - 1;
        }
        // Taken after the push_back above, which may have moved the elements; the fill reference
        // of the earlier block would no longer hold here.
        Element& stroke = m_elements[*m_stroke];
        startSubpath(stroke);
        stroke.path.push_back(segment);
    }
    // Comes after both startSubpath calls, which read the pen as the start of this segment. A
    // curve ends in x3, y3, a line in x1, y1.
    m_pen = segment.op == Op::curve ? geom::Point(segment.x3, segment.y3) : geom::Point(segment.x1, segment.y1);
    invalidate();
}

void Graphics::addClosedShape(const geom::Point& start, const std::vector<Segment>& segments) {
    moveTo(start.x, start.y);
    for (const Segment& segment : segments) {
        addSegment(segment);
    }
    // The close joins the outline's last corner to its first, where two line caps would otherwise
    // meet. The fill needs none.
    if (m_stroke) {
        m_elements[*m_stroke].path.push_back({Op::close});
        invalidate();
    }
    m_pen = start;
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!allFinite({x, y, width, height})) {
        return;
    }
    addClosedShape(
        {x, y},
        {{Op::line, x + width, y}, {Op::line, x + width, y + height}, {Op::line, x, y + height}, {Op::line, x, y}});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (std::isnan(ellipseHeight)) {
        ellipseHeight = ellipseWidth;
    }
    if (!allFinite({x, y, width, height, ellipseWidth, ellipseHeight})) {
        return;
    }
    // The ellipse is given by its full size, so a radius is half of it, and at most half the side:
    // an ellipse width of 30 on a rectangle 20 wide gives 10, not 15, and leaves no straight part.
    const double rx = std::min(std::abs(ellipseWidth) / 2.0, std::abs(width) / 2.0);
    const double ry = std::min(std::abs(ellipseHeight) / 2.0, std::abs(height) / 2.0);
    if (rx <= 0.0 || ry <= 0.0) {
        drawRect(x, y, width, height);
        return;
    }
    const double r = x + width;
    const double b = y + height;
    const double kx = kappa * rx;
    const double ky = kappa * ry;
    // Starts where the top left corner meets the top edge and goes along the top, down the right
    // side and back round. The handles of each corner lie kappa radii from its two end points,
    // towards the rectangle's corner.
    addClosedShape({x + rx, y}, {{Op::line, r - rx, y},
                                 {Op::curve, r - rx + kx, y, r, y + ry - ky, r, y + ry},
                                 {Op::line, r, b - ry},
                                 {Op::curve, r, b - ry + ky, r - rx + kx, b, r - rx, b},
                                 {Op::line, x + rx, b},
                                 {Op::curve, x + rx - kx, b, x, b - ry + ky, x, b - ry},
                                 {Op::line, x, y + ry},
                                 {Op::curve, x, y + ry - ky, x + rx - kx, y, x + rx, y}});
}

void Graphics::drawCircle(double x, double y, double radius) {
    // Needs no check of its own: a NaN or infinite argument carries through the arithmetic, and
    // drawEllipse drops the call.
    drawEllipse(x - radius, y - radius, 2.0 * radius, 2.0 * radius);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    if (!allFinite({x, y, width, height})) {
        return;
    }
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const double cx = x + rx;
    const double cy = y + ry;
    const double kx = kappa * rx;
    const double ky = kappa * ry;
    // Four quarter curves, from the right end by way of y + height, the left end and y. An ellipse
    // at (0, 0) of 20 by 10 has radii 10 and 5, and its first curve runs from (20, 5) to (10, 10).
    addClosedShape({cx + rx, cy}, {{Op::curve, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry},
                                   {Op::curve, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy},
                                   {Op::curve, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry},
                                   {Op::curve, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}});
}

// cairo transforms each point by the matrix in force when it is added, so the caller must set the
// matrix first.
void Graphics::trace(cairo_t* cr, const Element& element) {
    cairo_new_path(cr);
    for (const Segment& s : element.path) {
        switch (s.op) {
            case Op::move:
                cairo_move_to(cr, s.x1, s.y1);
                break;
            case Op::line:
                cairo_line_to(cr, s.x1, s.y1);
                break;
            case Op::curve:
                cairo_curve_to(cr, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3);
                break;
            case Op::close:
                cairo_close_path(cr);
                break;
        }
    }
}

void Graphics::setStroke(cairo_t* cr, const LineStyle& line) {
    // Anything thinner than 1 is stroked as 1, because cairo draws nothing for a width of 0. The
    // unit is that of the matrix in force when the stroke is made, not when the width is set.
    cairo_set_line_width(cr, std::max(line.thickness, 1.0));
    switch (line.caps) {
        case CapsStyle::none:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            break;
        case CapsStyle::round:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        case CapsStyle::square:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            break;
    }
    switch (line.joints) {
        case JointStyle::round:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            break;
        case JointStyle::bevel:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
            break;
        case JointStyle::miter:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            break;
    }
    cairo_set_miter_limit(cr, line.miterLimit);
}

geom::Rectangle Graphics::bounds(bool withStrokes) const {
    std::optional<geom::Rectangle>& cached = withStrokes ? m_strokeBounds : m_bounds;
    if (!cached) {
        // No target is known here, so strokes that keep their width are included as if it were in
        // content units.
        cached = measure(withStrokes, true);
    }
    return *cached;
}

geom::Rectangle Graphics::measure(bool withStrokes, bool keptWidths) const {
    cairo_t* cr = measuringContext();
    geom::Rectangle result;
    for (const Element& element : m_elements) {
        if (!keptWidths && keepsWidth(element)) {
            continue;
        }
        trace(cr, element);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (element.fill || !withStrokes) {
            cairo_path_extents(cr, &x1, &y1, &x2, &y2);
        } else {
            setStroke(cr, element.line);
            cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
        }
        result = result.unionWith({x1, y1, x2 - x1, y2 - y1});
    }
    cairo_new_path(cr);
    return result;
}

geom::Rectangle Graphics::drawnBounds(const geom::Matrix& world) const {
    // Fills and scaling strokes can be measured once and mapped through whatever world is passed.
    // A stroke of fixed width grows by an amount in target pixels, so it is worked out anew on
    // each call.
    if (!m_scaledBounds) {
        m_scaledBounds = measure(true, false);
    }
    geom::Rectangle area = world.transformBounds(*m_scaledBounds);
    for (const Element& element : m_elements) {
        if (keepsWidth(element)) {
            area = area.unionWith(fixedStrokeBounds(element, world));
        }
    }
    return area;
}

bool Graphics::keepsWidth(const Element& element) {
    // Thickness 0 counts whatever its scale mode. At triple scale it is still 1 pixel wide, while
    // a normal stroke of 2 becomes 6.
    return !element.fill && (element.line.thickness == 0.0 || element.line.scaleMode == LineScaleMode::none);
}

// The path's points through world (a curve lies within its control points), grown by how far the stroke reaches
// from its path: half its width, more at a square cap's corners or a mitred join.
geom::Rectangle Graphics::fixedStrokeBounds(const Element& element, const geom::Matrix& world) {
    // The box starts inside out, so the first point sets all four sides and a path without points
    // is recognised below by left lying beyond right.
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    const auto reach = [&](double x, double y) {
        const geom::Point p = world.transformPoint({x, y});
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    };
    for (const Segment& s : element.path) {
        if (s.op == Op::curve) {
            reach(s.x2, s.y2);
            reach(s.x3, s.y3);
        }
        if (s.op != Op::close) {
            reach(s.x1, s.y1);
        }
    }
    if (!(left <= right && top <= bottom)) {
        return {};
    }
    const LineStyle& line = element.line;
    const double corner = line.caps == CapsStyle::square ? std::numbers::sqrt2 : 1.0;
    const double join = line.joints == JointStyle::miter ? line.miterLimit : 1.0;
    // The larger of the two factors is enough, as caps and joins do not add up. With thickness 4,
    // square caps and round joins grow the box by about 2.83; a miter limit of 3 makes that 6.
    const double grow = std::max(line.thickness, 1.0) / 2.0 * std::max(corner, join);
    return {left - grow, top - grow, right - left + 2.0 * grow, bottom - top + 2.0 * grow};
}

void Graphics::draw(const RenderContext& context) const {
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    for (const Element& element : m_elements) {
        // Set again for each element, because a stroke that keeps its width leaves the identity
        // matrix behind. A refusal ends the loop but still reaches the restore.
        if (!context.applyMatrix()) {
            break;
        }
        trace(cr, element);
        const std::uint32_t color = element.fill ? element.color : element.line.color;
        const double alpha = element.fill ? element.alpha : element.line.alpha;
        context.setSourceColour(color, alpha);
        if (element.fill) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            continue;
        }
        setStroke(cr, element.line);
        if (keepsWidth(element)) {
            // The path stays where it was traced; the width is now measured in device pixels.
            cairo_identity_matrix(cr);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

bool Graphics::keepsUniform(std::uint32_t colour, const RenderContext& context) const {
    // One stroke is enough for a no, whatever its colour, and an empty drawing gives a yes.
    return std::all_of(m_elements.begin(), m_elements.end(), [&](const Element& element) {
        return element.fill && context.sourceKeeps(element.color, colour);
    });
}

bool Graphics::hitTest(const geom::Point& p) const {
    cairo_t* cr = measuringContext();
    bool hit = false;
    // Goes from the topmost element down and stops at the first hit. Alpha plays no part, so a
    // fully transparent fill is hit as well.
    for (auto it = m_elements.rbegin(); it != m_elements.rend() && !hit; ++it) {
        trace(cr, *it);
        if (it->fill) {
            // The same rule as in draw, so holes agree: with rectangles 0..10 and 2..8 in one
            // fill, the point (5, 5) lies inside both and is not hit.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            hit = cairo_in_fill(cr, p.x, p.y);
        } else {
            setStroke(cr, it->line);
            hit = cairo_in_stroke(cr, p.x, p.y);
        }
    }
    cairo_new_path(cr);
    return hit;
}

} // namespace platform::display
