#pragma once

#include <pugixml.hpp>

#include <array>
#include <string_view>

namespace platform::display {

// How many dashes an element's stroke may make, read as librsvg reads the picture. librsvg dashes a stroke in
// the element's own units, whatever the scale it is drawn at: the dashes are its length times the pattern's
// density, the dashes a pattern makes per unit (its count over twice its sum, an odd count being repeated). A
// stroke's length is bounded from the element's geometry: a line's length, a rectangle's perimeter, a circle's
// or an ellipse's bounding circle, a polyline's points, a path's segments through their control points. Text,
// a length relative to the view or a font, and a pattern the weighing cannot read have no bound (infinity).
class SvgCostStroke {
public:
    // Reads a style sheet (readable text): the dash patterns and the shapes' sizes it may give any element.
    void readSheet(std::string_view css);
    // The most dashes per unit that the element's own attributes and style may give it.
    static double ownDensity(pugi::xml_node node);
    // The most dashes per unit the style sheets may give any element.
    [[nodiscard]] double sheetDensity() const { return m_sheetDensity; }
    // The longest the element's own stroke may be, in its units.
    [[nodiscard]] double length(pugi::xml_node node) const;
    // The dashes a stroke makes, none without a pattern.
    static double dashes(double length, double density);

private:
    // A rectangle's, circle's or ellipse's sizes, as sizeProperties: the largest its attributes, its style and
    // the sheets give.
    [[nodiscard]] std::array<double, 5> sizes(pugi::xml_node node) const;

    double m_sheetDensity = 0;
    // The largest sizes a sheet gives rectangles, circles and ellipses, as sizeProperties.
    std::array<double, 5> m_sheetSizes{};
};

} // namespace platform::display
