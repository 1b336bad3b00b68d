#include "platform/display/SvgCost.h"

#include "platform/display/SvgCostCss.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberParse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform::display {

namespace {

using Count = std::uint64_t;

// Counts stop growing here, so that a reference bomb neither overflows nor wraps round.
constexpr Count ceiling = Count{1} << 62;

Count plus(Count a, Count b) {
    return std::min(ceiling, a + b);
}

Count times(Count a, Count b) {
    return a == 0 || b <= ceiling / a ? std::min(ceiling, a * b) : ceiling;
}

// Filter primitives' work per pixel, in about nanoseconds as librsvg takes them (an element filling a pixel
// takes less than one).
constexpr Count plainWork = 64;
constexpr Count blurWork = 256;
constexpr Count transferWork = 256;
constexpr Count lightingWork = 1024;
constexpr Count displacementWork = 2048;
constexpr Count turbulenceOctaveWork = 512;
constexpr Count kernelTapWork = 32;
constexpr Count morphologyTapWork = 64;
// A layer's surface made, cleared and composited; a mask's own surface drawn and turned into alpha.
constexpr Count layerWork = 16;
constexpr Count maskWork = 16;

// Filter functions as the primitives librsvg runs for them.
struct FilterFunction {
    std::string_view name;
    Count work;
};
constexpr std::array<FilterFunction, 10> filterFunctions{{{"blur", blurWork},
                                                          {"drop-shadow", blurWork + plainWork},
                                                          {"brightness", transferWork},
                                                          {"contrast", transferWork},
                                                          {"invert", transferWork},
                                                          {"opacity", transferWork},
                                                          {"grayscale", plainWork},
                                                          {"hue-rotate", plainWork},
                                                          {"saturate", plainWork},
                                                          {"sepia", plainWork}}};

// A text's characters drawn count as an element every so many.
constexpr Count charactersPerElement = 16;

// The numbers of a list such as "3" or "2 4" or "1,2".
std::vector<double> numbersOf(std::string_view text) {
    std::vector<double> numbers;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t\r\n,", at)) != std::string_view::npos) {
        const auto end = std::min(text.find_first_of(" \t\r\n,", at), text.size());
        numbers.push_back(ecma::parseFloat(std::string(text.substr(at, end - at))));
        at = end;
    }
    return numbers;
}

// How many vertices a marker may be drawn at on the element: every number of its geometry could start one.
Count vertices(pugi::xml_node node) {
    const auto name = SvgCostCss::localName(node.name());
    if (name != "path" && name != "line" && name != "polyline" && name != "polygon") {
        return 1;
    }
    Count count = 2;
    for (const char* attribute : {"d", "points"}) {
        const std::string_view value = node.attribute(attribute).value();
        count += static_cast<Count>(std::ranges::count_if(value, [](char c) { return c >= '0' && c <= '9'; }));
    }
    return count;
}

// What ends the id of a reference, whatever spells it (an address, url(#id) in a style). A plain id holds
// none of these, so that a name also ends at the next '#' and the text is read once.
constexpr std::string_view referenceEnds = " \t\r\n()\"';,#";

// What an element draws: each element it names or holds, so many times.
struct Reference {
    pugi::xml_node target;
    Count times = 1;
};

bool endsReference(char c) {
    static const auto ends = [] {
        std::array<bool, 256> table{};
        for (const char end : referenceEnds) {
            table[static_cast<unsigned char>(end)] = true;
        }
        return table;
    }();
    return ends[static_cast<unsigned char>(c)];
}

// Adds the elements a value names with "#id", a name repeated in a row counted in one reference; counting a
// colour such as "#abc" that is also an id only overestimates.
void namedElements(std::string_view value, const SvgCost::Elements& elements, std::vector<Reference>& named) {
    const auto first = named.size();
    auto at = value.find('#');
    while (at != std::string_view::npos) {
        const auto end =
            static_cast<std::size_t>(std::find_if(value.begin() + at + 1, value.end(), endsReference) - value.begin());
        const auto found = end > at + 1 ? elements.find(value.substr(at + 1, end - at - 1)) : elements.end();
        if (found != elements.end() && named.size() > first && named.back().target == found->second) {
            named.back().times = plus(named.back().times, 1);
        } else if (found != elements.end()) {
            named.push_back({found->second, 1});
        }
        at = value.find('#', end);
    }
}

// Whether an address starts at `at`: at the text's start or in url(...), quotes and blanks aside.
bool startsAnAddress(std::string_view text, std::size_t at) {
    while (at > 0 && std::string_view(" \t\r\n'\"").find(text[at - 1]) != std::string_view::npos) {
        --at;
    }
    return at == 0 || text[at - 1] == '(';
}

// Text the picture may not hold: a file inside it (librsvg reads "data:" addresses without a base file, and
// a picture inside would escape these counts), a style sheet importing another, or a CSS escape that could
// spell a reference unseen.
const char* refusal(std::string_view text) {
    const std::string lower = SvgCostCss::lowered(text);
    for (auto at = lower.find("data:"); at != std::string::npos; at = lower.find("data:", at + 1)) {
        if (startsAnAddress(lower, at)) {
            return "a file inside it (a data: address)";
        }
    }
    if (lower.find("@import") != std::string::npos) {
        return "a style sheet importing another";
    }
    if (text.find('\\') != std::string_view::npos) {
        return "an escape (a backslash) in a style or an attribute";
    }
    return nullptr;
}

// A filter primitive's work per pixel, zero for what is no primitive; none, with the reason, past a cap.
std::optional<Count> primitiveWork(pugi::xml_node node, std::string& error) {
    const auto name = SvgCostCss::localName(node.name());
    const auto numbers = [&node](const char* attribute, double absent) {
        auto values = node.attribute(attribute) ? numbersOf(node.attribute(attribute).value()) : std::vector<double>{};
        values.resize(2, values.empty() ? absent : values.front());
        for (double& value : values) {
            value = std::isfinite(value) && value > 0 ? value : 0;
        }
        return values;
    };
    if (name == "feTurbulence") {
        const double octaves = numbers("numOctaves", 1)[0];
        if (octaves > SvgCost::maxOctaves) {
            error = ecma::formatText("feTurbulence numOctaves {} above the cap of {}", octaves, SvgCost::maxOctaves);
            return std::nullopt;
        }
        return turbulenceOctaveWork * static_cast<Count>(std::max(1.0, octaves));
    }
    if (name == "feConvolveMatrix") {
        const auto order = numbers("order", 3);
        if (std::max(order[0], order[1]) > SvgCost::maxKernelOrder) {
            error = ecma::formatText("feConvolveMatrix order {} above the cap of {}", std::max(order[0], order[1]),
                                     SvgCost::maxKernelOrder);
            return std::nullopt;
        }
        return plainWork + kernelTapWork * static_cast<Count>(std::ceil(order[0]) * std::ceil(order[1]));
    }
    if (name == "feMorphology") {
        // A radius in the element's box units could span the whole drawing, for each pixel of it.
        if (std::string_view(node.parent().attribute("primitiveUnits").value()) == "objectBoundingBox") {
            error = "feMorphology sized by the element's box";
            return std::nullopt;
        }
        const auto radius = numbers("radius", 0);
        if (std::max(radius[0], radius[1]) > SvgCost::maxRadius) {
            error = ecma::formatText("feMorphology radius {} above the cap of {}", std::max(radius[0], radius[1]),
                                     SvgCost::maxRadius);
            return std::nullopt;
        }
        return morphologyTapWork * static_cast<Count>((2 * std::ceil(radius[0]) + 1) * (2 * std::ceil(radius[1]) + 1));
    }
    if (name == "feGaussianBlur" || name == "feDropShadow") {
        return blurWork;
    }
    if (name == "feDiffuseLighting" || name == "feSpecularLighting") {
        return lightingWork;
    }
    if (name == "feComponentTransfer") {
        return transferWork;
    }
    if (name == "feDisplacementMap") {
        return displacementWork;
    }
    static constexpr std::array<std::string_view, 8> plain{"feBlend", "feColorMatrix", "feComposite", "feFlood",
                                                           "feImage", "feMerge",       "feOffset",    "feTile"};
    return std::ranges::find(plain, name) != plain.end() ? plainWork : 0;
}

// The work per view pixel of the filter functions a text (lowered) names, and how many it names: every
// function's name right before a '(', wherever it stands (a quote or a comment only makes the count larger).
Count functionsWork(std::string_view text, std::size_t& count) {
    Count work = 0;
    for (auto at = text.find('('); at != std::string_view::npos; at = text.find('(', at + 1)) {
        auto start = at;
        while (start > 0 && SvgCostCss::inIdentifier(text[start - 1])) {
            --start;
        }
        const auto name = text.substr(start, at - start);
        const auto* found = std::ranges::find(filterFunctions, name, &FilterFunction::name);
        if (found != filterFunctions.end()) {
            work = plus(work, found->work);
            ++count;
        }
    }
    return work;
}

// The properties for which librsvg draws an element into a layer of its own.
constexpr std::array<std::string_view, 6> layerProperties{"filter",  "mask",           "clip-path",
                                                          "opacity", "mix-blend-mode", "isolation"};

// Whether the property's value (lowered) makes a layer: anything but the value that makes none, an unread
// one included.
bool makesLayer(std::string_view property, std::string_view value) {
    value = SvgCostCss::trimmed(value);
    if (property == "opacity") {
        const double number = ecma::parseFloat(value);
        return !((value.find('%') == std::string_view::npos ? number : number / 100) >= 1);
    }
    return value != (property == "mix-blend-mode" ? "normal" : property == "isolation" ? "auto" : "none");
}

// What librsvg draws an element through, each over the view box: a layer, a mask's surface, filter functions.
struct Layering {
    bool layer = false;
    bool mask = false;
    Count functions = 0;

    void set(std::string_view property, std::string_view value) {
        if (makesLayer(property, value)) {
            layer = true;
            mask = mask || property == "mask";
        }
    }
    // Another source's (a style, a style sheet): the filter functions of each are counted, though only one
    // filter applies.
    void add(const Layering& other) {
        layer = layer || other.layer;
        mask = mask || other.mask;
        functions = plus(functions, other.functions);
    }
    [[nodiscard]] Count work() const {
        return (layer || functions > 0 ? layerWork : 0) + (mask ? maskWork : 0) + functions;
    }
};

// The layers a style attribute or style sheet declares (readable text): every layer property's declaration and
// every filter function named.
Layering declared(std::string_view css, std::size_t& functions) {
    Layering layering;
    for (const std::string_view property : layerProperties) {
        SvgCostCss::declarations(css, property,
                                 [&layering, property](std::string_view value) { layering.set(property, value); });
    }
    layering.functions = functionsWork(css, functions);
    return layering;
}

// The work per view pixel of the layers an element's attributes give it; `functions` counts the filter
// functions they name.
Count layersOf(pugi::xml_node node, std::size_t& functions) {
    Layering layering;
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const std::string name = SvgCostCss::lowered(SvgCostCss::localName(attribute.name()));
        const auto property = std::ranges::find(layerProperties, name);
        if (name == "style") {
            layering.add(declared(SvgCostCss::readable(attribute.value()), functions));
        } else if (property != layerProperties.end()) {
            const std::string value = SvgCostCss::lowered(attribute.value());
            layering.set(*property, value);
            if (*property == "filter") {
                layering.functions = plus(layering.functions, functionsWork(value, functions));
            }
        }
    }
    return layering.work();
}

bool isStyleSheet(pugi::xml_node node) {
    return SvgCostCss::localName(node.name()) == "style";
}

// The text of an element's text and character-data children.
std::string textOf(pugi::xml_node node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

std::size_t textSize(pugi::xml_node node) {
    std::size_t size = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            size += std::string_view(child.value()).size();
        }
    }
    return size;
}

// What the element draws: the elements its attributes name, then its children.
std::vector<Reference> drawnBy(pugi::xml_node node, const SvgCost::Elements& elements) {
    std::vector<Reference> references;
    std::optional<Count> markers;
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const auto first = references.size();
        namedElements(attribute.value(), elements, references);
        if (references.size() > first &&
            (SvgCostCss::lowered(attribute.name()) + " " + SvgCostCss::lowered(attribute.value())).find("marker") !=
                std::string::npos) {
            if (!markers) {
                markers = vertices(node);
            }
            for (auto at = first; at < references.size(); ++at) {
                references[at].times = times(references[at].times, *markers);
            }
        }
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            references.push_back({child, 1});
        }
    }
    return references;
}

} // namespace

std::optional<SvgCost> SvgCost::read(pugi::xml_node root, const Elements& elements, std::string& error,
                                     Effort* effort) {
    SvgCost cost;
    const bool weighed = cost.readAll(root, elements, error);
    if (effort != nullptr) {
        *effort = cost.m_effort;
    }
    return weighed ? std::optional<SvgCost>(std::move(cost)) : std::nullopt;
}

bool SvgCost::readAll(pugi::xml_node root, const Elements& elements, std::string& error) {
    std::size_t primitives = 0;
    Count placements = 0;
    std::vector<Reference> sheetTargets;
    Layering sheetLayers;
    const auto fewPrimitives = [&primitives, &error] {
        if (primitives <= maxFilterPrimitives) {
            return true;
        }
        error = ecma::formatText("more than {} filter primitives", static_cast<double>(maxFilterPrimitives));
        return false;
    };
    // Each element with the dash density it inherits.
    std::vector<std::pair<pugi::xml_node, double>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [node, inherited] = pending.back();
        pending.pop_back();
        const double density = std::max(inherited, SvgCostStroke::ownDensity(node));
        m_density[node.internal_object()] = density;
        for (const pugi::xml_attribute attribute : node.attributes()) {
            if (const char* reason = refusal(attribute.value())) {
                error = reason;
                return false;
            }
        }
        // librsvg draws a pattern's tile whole, however large, before it fills anything with it.
        if (SvgCostCss::localName(node.name()) == "pattern") {
            error = "a pattern";
            return false;
        }
        // librsvg puts an XInclude's file, or its fallback, in its place.
        if (SvgCostCss::localName(node.name()) == "include") {
            error = "a file inside it (an XInclude)";
            return false;
        }
        const auto work = primitiveWork(node, error);
        if (!work) {
            return false;
        }
        primitives += *work > 0 ? 1 : 0;
        if (isStyleSheet(node)) {
            const std::string sheet = textOf(node);
            if (const char* reason = refusal(sheet)) {
                error = reason;
                return false;
            }
            namedElements(sheet, elements, sheetTargets);
            // Each sheet on its own, as CSS reads it: a comment or a string left open ends with its sheet.
            const std::string css = SvgCostCss::readable(sheet);
            sheetLayers.add(declared(css, primitives));
            m_stroke.readSheet(css);
        }
        if (!fewPrimitives()) {
            return false;
        }
        placements = plus(placements, vertices(node));
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) {
                pending.emplace_back(child, density);
            }
        }
    }
    // A style sheet's rule may reach every element: each is weighed with all the layers the sheets declare.
    m_sheetLayers = sheetLayers.work();
    // Weighing reads every element once, the filter functions its attributes name counted.
    if (!weigh(root, elements, primitives, error) || !fewPrimitives()) {
        return false;
    }
    // A style sheet's rule may reach every element, at every vertex.
    for (const Reference& target : sheetTargets) {
        const Work& work = m_work.at(target.target.internal_object());
        const Count drawings = times(placements, target.times);
        m_sheets.elements = plus(m_sheets.elements, times(drawings, work.elements));
        m_sheets.layers = plus(m_sheets.layers, times(drawings, work.layers));
        m_sheets.dashes += static_cast<double>(drawings) * work.dashes;
    }
    if (of(root).elements > maxDrawnElements) {
        error = ecma::formatText("more than {} elements drawn once its references are followed",
                                 static_cast<double>(maxDrawnElements));
        return false;
    }
    if (!(of(root).dashes <= maxDashes)) {
        error = ecma::formatText("more than {} dashes in its strokes", maxDashes);
        return false;
    }
    return true;
}

bool SvgCost::weigh(pugi::xml_node root, const Elements& elements, std::size_t& functions, std::string& error) {
    // Depth first, without recursion. What an element draws is read when it is first reached, its work summed
    // once all that is done; an element reached again is looked up, however often it is named.
    struct Open {
        pugi::xml_node node;
        std::vector<Reference> draws;
        std::size_t next = 0;
    };
    std::unordered_set<const void*> open{root.internal_object()};
    std::vector<Open> path;
    path.push_back({root, drawnBy(root, elements)});
    std::string ignored;
    while (!path.empty()) {
        if (path.back().next < path.back().draws.size()) {
            ++m_effort.references;
            const pugi::xml_node target = path.back().draws[path.back().next++].target;
            if (open.contains(target.internal_object())) {
                // It is drawn by what it draws.
                error = "references that lead back to themselves";
                return false;
            }
            if (!m_work.contains(target.internal_object())) {
                open.insert(target.internal_object());
                path.push_back({target, drawnBy(target, elements)});
            }
            continue;
        }
        const Open& done = path.back();
        ++m_effort.elements;
        const Count own = plus(primitiveWork(done.node, ignored).value_or(0), layersOf(done.node, functions));
        const double density = std::max(m_density.at(done.node.internal_object()), m_stroke.sheetDensity());
        const double length = m_stroke.length(done.node);
        Work work{1 + textSize(done.node) / charactersPerElement, plus(own, m_sheetLayers), length,
                  SvgCostStroke::dashes(length, density)};
        for (const Reference& reference : done.draws) {
            const Work& drawn = m_work.at(reference.target.internal_object());
            work.elements = plus(work.elements, times(reference.times, drawn.elements));
            work.layers = plus(work.layers, times(reference.times, drawn.layers));
            // What a reference draws also takes the patterns of the element naming it (a <use> passes them on).
            const double inherited =
                reference.target.parent() == done.node ? 0 : SvgCostStroke::dashes(drawn.length, density);
            work.length += static_cast<double>(reference.times) * drawn.length;
            work.dashes += static_cast<double>(reference.times) * (drawn.dashes + inherited);
        }
        m_work[done.node.internal_object()] = work;
        open.erase(done.node.internal_object());
        path.pop_back();
    }
    return true;
}

bool SvgCost::plainId(std::string_view id) {
    return std::ranges::none_of(id, endsReference);
}

SvgCost::Work SvgCost::of(pugi::xml_node element) const {
    const auto found = m_work.find(element.internal_object());
    const Work work = found == m_work.end() ? Work{} : found->second;
    return {plus(work.elements, m_sheets.elements), plus(work.layers, m_sheets.layers), work.length,
            work.dashes + m_sheets.dashes};
}

std::uint64_t SvgCost::maxPixels(const Work& work, double viewPixels) {
    // Without layers the view box's size does not matter (it may be as large as a double goes).
    const double filtering = work.layers == 0 ? 0 : static_cast<double>(work.layers) * viewPixels;
    if (!(filtering < static_cast<double>(maxWork))) {
        return 0;
    }
    return static_cast<std::uint64_t>((static_cast<double>(maxWork) - filtering) /
                                      static_cast<double>(std::max<std::uint64_t>(1, work.elements)));
}

} // namespace platform::display
