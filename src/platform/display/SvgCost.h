#pragma once

#include "platform/display/SvgCostStroke.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::display {

// What drawing each element of a vector picture costs, read from the picture's text before librsvg sees it.
// librsvg's own limits (half a million references followed, a million elements) let a file of a few hundred
// bytes keep a frame busy for seconds, and nothing bounds a filter's parameters or a pattern's tile. An
// element's work has two parts, both counted in about nanoseconds: per pixel of its drawing, the elements it
// draws once references are followed (<use>, url(#id), a marker at every vertex, a style sheet's references at
// every element), each counting one; and per pixel of the picture's view box at the scale drawn, its layers'
// work: librsvg draws an element with a filter, a mask, a clip, an opacity below one, a blend mode or
// isolation into a surface of that size, and runs each filter primitive or filter function over it. Apart from
// both, cairo makes every dash of a dashed stroke, at any scale (SvgCostStroke). Pictures past the caps are
// refused.
class SvgCost {
public:
    using Elements = std::map<std::string, pugi::xml_node, std::less<>>;

    struct Work {
        std::uint64_t elements = 1;
        std::uint64_t layers = 0;
        // The longest its strokes may be, in their own units, and the dashes they may make.
        double length = 0;
        double dashes = 0;
    };
    // The weighing's own work, which must grow no faster than the picture: elements weighed (each once
    // however often it is drawn) and references followed (a name repeated in a row is followed once).
    struct Effort {
        std::uint64_t elements = 0;
        std::uint64_t references = 0;
    };

    // Elements drawn by the whole picture once references are followed.
    static constexpr std::uint64_t maxDrawnElements = 50000;
    // Dashes the whole picture's strokes make, about a tenth of a second and ten megabytes of cairo's.
    static constexpr double maxDashes = 65536;
    // Filter functions (blur(3) in a filter property) count as primitives.
    static constexpr std::size_t maxFilterPrimitives = 32;
    // Costly parameters of filter primitives: feTurbulence's octaves, feConvolveMatrix's kernel side,
    // feMorphology's radius (in the picture's units).
    static constexpr double maxOctaves = 8;
    static constexpr double maxKernelOrder = 9;
    static constexpr double maxRadius = 10;
    // The work of one drawing of an element, about a tenth of a second.
    static constexpr std::uint64_t maxWork = std::uint64_t{1} << 27;

    // None, with the reason, for a picture past a cap. `elements` are the picture's elements by id. What the
    // weighing took goes to `effort`, if given, refused or not.
    static std::optional<SvgCost> read(pugi::xml_node root, const Elements& elements, std::string& error,
                                       Effort* effort = nullptr);

    // The element's work, the style sheets' share included.
    [[nodiscard]] Work of(pugi::xml_node element) const;
    // Whether references name the id as librsvg does: an id holding a blank, a quote, a bracket, a '#' or a
    // separator (",", ";") could be named where the weighing reads a shorter name.
    static bool plainId(std::string_view id);
    // How many pixels one drawing may cover when the view box covers `viewPixels`: 0 when its layers alone
    // would cost maxWork.
    static std::uint64_t maxPixels(const Work& work, double viewPixels);

private:
    SvgCost() = default;

    // The caps checked over every element, then the weighing.
    bool readAll(pugi::xml_node root, const Elements& elements, std::string& error);
    // Every element's work, children and references included, each element read once, adding the filter
    // functions its attributes name to `functions`; false with the reason for a loop.
    bool weigh(pugi::xml_node root, const Elements& elements, std::size_t& functions, std::string& error);

    std::unordered_map<const void*, Work> m_work;
    SvgCostStroke m_stroke;
    // The most dashes per unit each element's own or inherited patterns give it, the sheets' aside.
    std::unordered_map<const void*, double> m_density;
    // What the style sheets' references add to every element.
    Work m_sheets{0, 0};
    // The layers' work per view pixel the style sheets' declarations may give any element.
    std::uint64_t m_sheetLayers = 0;
    Effort m_effort;
};

} // namespace platform::display
