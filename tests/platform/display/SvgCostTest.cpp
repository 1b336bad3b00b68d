#include "platform/display/SvgCost.h"

#include "platform/display/SvgArt.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::display::SvgArt;
using platform::display::SvgCost;

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// A picture read as SvgArt reads it: parsed, its elements indexed by id, then weighed.
struct Weighed {
    pugi::xml_document document;
    SvgCost::Elements elements;
    std::size_t count = 0;
    std::optional<SvgCost> cost;
    SvgCost::Effort effort;
    std::string error;

    explicit Weighed(const std::string& text) {
        document.load_buffer(text.data(), text.size());
        std::vector<pugi::xml_node> pending{document.document_element()};
        while (!pending.empty()) {
            const pugi::xml_node node = pending.back();
            pending.pop_back();
            ++count;
            if (const auto id = node.attribute("id")) {
                elements.emplace(id.value(), node);
            }
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() == pugi::node_element) {
                    pending.push_back(child);
                }
            }
        }
        cost = SvgCost::read(document.document_element(), elements, error, &effort);
    }

    // The layers' work per view pixel of one drawing of the element "a".
    [[nodiscard]] std::uint64_t layers() const { return cost ? cost->of(elements.at("a")).layers : 0; }
};

const std::string head = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)svg";

std::uint64_t layersOf(const std::string& body) {
    const Weighed weighed(head + body + "</svg>");
    EXPECT_TRUE(weighed.cost.has_value()) << weighed.error << " in " << body;
    return weighed.layers();
}

// librsvg draws an element with a filter, a mask, a clip, an opacity below one, a blend mode or isolation into
// a layer the size of the view box; a colour's opacity or a mask's type makes none.
TEST(SvgCost, EveryLayerLibrsvgMakesIsWeighed) {
    const std::string mask = R"svg(<mask id="m"><rect width="5" height="5" fill="#FFFFFF"/></mask>)svg";
    const std::uint64_t layer = layersOf(R"svg(<rect id="a" width="1" height="1" opacity=".5"/>)svg");
    EXPECT_GT(layer, 0u);
    const struct {
        std::string body;
        int layers;
    } cases[] = {
        {R"svg(<rect id="a" width="1" height="1" opacity="50%"/>)svg", 1},
        {R"svg(<rect id="a" width="1" height="1" opacity="inherit"/>)svg", 1},
        {R"svg(<rect id="a" width="1" height="1" clip-path="url(#c)"/><clipPath id="c"/>)svg", 1},
        {R"svg(<rect id="a" width="1" height="1" style="MIX-blend-mode: multiply"/>)svg", 1},
        {R"svg(<rect id="a" width="1" height="1" style="fill:red;isolation/**/:isolate"/>)svg", 1},
        {R"svg(<style>rect { opacity /* dim */ : .5 }</style><rect id="a" width="1" height="1"/>)svg", 1},
        // A comment left open ends with its sheet.
        {R"svg(<style>/* </style><style>rect { opacity: .5 }</style><rect id="a" width="1" height="1"/>)svg", 1},
        // What only looks like a comment's start, in a string or a url() without quotes.
        {R"svg(<rect id="a" width="1" height="1" style="font-family:'/*'; opacity/**/: .5; x: '*/'"/>)svg", 1},
        {R"svg(<rect id="a" width="1" height="1" style="fill:url(a'/*b); opacity/**/: .5; x: '*/'"/>)svg", 1},
        // A string ends at a carriage return as at a line feed: what follows is read as declarations.
        {R"svg(<rect id="a" width="1" height="1" style="font-family:'a&#13;;opacity/**/:.5;'"/>)svg", 1},
        {R"svg(<style>rect { font-family: "a&#13;; opacity/**/: .5; }</style><rect id="a" width="1" height="1"/>)svg",
         1},
        // One layer holds them all.
        {R"svg(<rect id="a" width="1" height="1" opacity=".5" style="mix-blend-mode:screen"/>)svg", 1},
        {R"svg(<g id="a" opacity=".5"><rect width="1" height="1" opacity=".5"/></g>)svg", 2},
        {R"svg(<rect id="a" width="1" height="1" opacity="1" style="opacity: 100%"/>)svg", 0},
        {R"svg(<rect id="a" width="1" height="1" fill-opacity=".5" style="stop-opacity:0;mask-type:alpha"/>)svg", 0},
        {R"svg(<rect id="a" width="1" height="1" filter="none" mask="none" style="isolation: auto"/>)svg", 0},
        {R"svg(<rect id="a" width="1" height="1" style="mix-blend-mode:normal; clip-path : none"/>)svg", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layersOf(c.body), layer * static_cast<std::uint64_t>(c.layers)) << c.body;
    }
    // A mask draws a surface of its own besides the layer, for every drawing.
    const std::uint64_t masked = layersOf(mask + R"svg(<rect id="a" width="1" height="1" mask="url(#m)"/>)svg");
    EXPECT_GT(masked, layer);
    EXPECT_EQ(layersOf(mask + R"svg(<rect id="r" width="1" height="1" mask="url(#m)"/><g id="a">)svg" +
                       repeated(R"svg(<use href="#r"/>)svg", 60) + "</g>"),
              60 * masked);
}

// librsvg runs a filter function as the primitives it stands for, in the attribute, a style or a style sheet.
TEST(SvgCost, FilterFunctionsWeighAsTheirPrimitives) {
    const auto byFilter = [](const std::string& primitives) {
        return layersOf(R"svg(<filter id="f">)svg" + primitives +
                        R"svg(</filter><rect id="a" width="1" height="1" filter="url(#f)"/>)svg");
    };
    const auto byFunctions = [](const std::string& functions) {
        return layersOf(R"svg(<rect id="a" width="1" height="1" filter=")svg" + functions + R"svg("/>)svg");
    };
    const std::string blur = R"svg(<feGaussianBlur stdDeviation="3"/>)svg";
    const std::string matrix = R"svg(<feColorMatrix type="saturate" values="0"/>)svg";
    const std::string transfer = R"svg(<feComponentTransfer/>)svg";
    const std::string shadow = blur + R"svg(<feOffset dx="1"/>)svg";
    EXPECT_EQ(byFunctions("blur(3)"), byFilter(blur));
    EXPECT_EQ(byFunctions("Grayscale(1)"), byFilter(matrix));
    EXPECT_EQ(byFunctions("brightness(2) invert(1)"), byFilter(transfer + transfer));
    EXPECT_EQ(byFunctions("drop-shadow(1px 1px 2px red) sepia(1) hue-rotate(9deg)"),
              byFilter(shadow + matrix + matrix));
    EXPECT_EQ(layersOf(R"svg(<rect id="a" width="1" height="1" style="filter:/* soft */blur(3)"/>)svg"),
              byFilter(blur));
    EXPECT_EQ(layersOf(R"svg(<style>g { filter: blur(3) }</style><rect id="a" width="1" height="1"/>)svg"),
              byFilter(blur));
    // Not functions: a url(), a name that only ends like one.
    EXPECT_EQ(byFunctions("x-blur(3)"), byFunctions("url(#none)"));
    EXPECT_LT(byFunctions("x-blur(3)"), byFilter(blur));
}

// librsvg dashes a stroke in the element's units, with the pattern of its attribute, its style, a style sheet or
// what it inherits, through a <use> too; the weighing's count is at least the dashes librsvg makes, and not
// many times more.
TEST(SvgCost, DashesAreCountedAsLibrsvgMakesThem) {
    const struct {
        std::string body;
        double made;
    } cases[] = {
        {R"svg(<line x2="100" stroke-dasharray="1 1"/>)svg", 50},
        {R"svg(<line x1="-50" x2="50" stroke-dasharray="1"/>)svg", 50},
        {R"svg(<line x2="9000" stroke-dasharray="1in,1in"/>)svg", 50},
        {R"svg(<line x2="100" stroke-dasharray="2.5e-1 , .75 1 0"/>)svg", 100},
        {R"svg(<g stroke-dasharray="1 1"><g><line x2="100"/></g></g>)svg", 50},
        {R"svg(<line x2="100" style="stroke-dasharray /* fine */ : 1 1"/>)svg", 50},
        {R"svg(<style>line { stroke-dasharray: 1,1 }</style><line x2="100"/>)svg", 50},
        {R"svg(<defs><line id="l" x2="100"/></defs><g stroke-dasharray="1 1"><use href="#l"/></g>)svg", 50},
        {R"svg(<g stroke-dasharray="1 1"><line x2="100" stroke-dasharray="-1 1"/></g>)svg", 50},
        {R"svg(<rect width="30" height="20" stroke-dasharray="1 1"/>)svg", 50},
        {R"svg(<style>rect { width: 30px }</style><rect height="20" stroke-dasharray="1 1"/>)svg", 50},
        {R"svg(<circle r="10" style="r: 100" stroke-dasharray="1 1"/>)svg", 314},
        {R"svg(<ellipse rx="1" ry="100" stroke-dasharray="1 1"/>)svg", 200},
        {R"svg(<polyline points="0,0 100,0" stroke-dasharray="1 1"/>)svg", 50},
        {R"svg(<path d="m0 0 h100 v100 h-100 z" stroke-dasharray="1 1"/>)svg", 200},
        {R"svg(<path d="M0 0C0 100 100 100 100 0" stroke-dasharray="1 1"/>)svg", 99},
        // A smooth curve's control point is reflected from the last one, however far it went.
        {R"svg(<path d="M0 0 Q50 0 0 0 T0 0 T0 0 T0 0" stroke-dasharray="1 1"/>)svg", 100},
        {R"svg(<path d="M0 0 A1000 1000 0 1 0 1 0" stroke-dasharray="1 1"/>)svg", 3141},
        {R"svg(<path d="M0 0 a1 1 0 1050 0" stroke-dasharray="1 1"/>)svg", 39},
        // librsvg draws these undashed, and takes no length from pathLength.
        {R"svg(<line x2="100" stroke-dasharray="0 0"/>)svg", 0},
        {R"svg(<line x2="100" stroke-dasharray="-1 1"/>)svg", 0},
        {R"svg(<line x2="100" stroke-dasharray="none"/>)svg", 0},
        {R"svg(<line x2="100" pathLength="1000000" stroke-dasharray="1 1"/>)svg", 50},
        {R"svg(<line x2="100" pathLength="1000000"/><text>plain</text>)svg", 0},
    };
    for (const auto& c : cases) {
        const Weighed weighed(head + c.body + "</svg>");
        ASSERT_TRUE(weighed.cost.has_value()) << weighed.error << " in " << c.body;
        const double dashes = weighed.cost->of(weighed.document.document_element()).dashes;
        EXPECT_GE(dashes, c.made) << c.body;
        EXPECT_LE(dashes, 4 * c.made + 1) << c.body;
    }
}

// The weighing reads a picture once, however it is shaped: each element is weighed once and each reference
// followed once, a name repeated in a row included, at the size cap.
TEST(SvgCost, APictureAtTheSizeCapIsWeighedInOneReading) {
    const auto hashes = [](const std::string& before, const std::string& after) {
        const std::string start = head + R"svg(<rect id="a" )svg";
        const std::string tail = R"svg(/></svg>)svg";
        const auto room = SvgArt::maxBytes - start.size() - tail.size() - before.size() - after.size();
        return start + before + std::string(room, '#') + after + tail;
    };
    // A group of 15000 children, named 60000 times, in a row or between others.
    const auto named = [](const std::string& names, int count) {
        return head + R"svg(<g id="g">)svg" + repeated("<g/>", 15000) + R"svg(</g><g id="h"/><path id="a" fill=")svg" +
               repeated(names, count) + R"svg("/></svg>)svg";
    };
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {hashes("fill=\"", "\""), nullptr},
        {hashes("style=\"fill:", "\""), nullptr},
        {hashes("style=\"fill:url(", ")\""), nullptr},
        {named("#g ", 60000), "more than 50000 elements drawn once its references are followed"},
        {named("#g #h ", 30000), "more than 50000 elements drawn once its references are followed"},
    };
    for (const auto& c : cases) {
        ASSERT_LE(c.text.size(), SvgArt::maxBytes);
        const Weighed weighed(c.text);
        EXPECT_EQ(weighed.cost.has_value(), c.reason == nullptr) << weighed.error;
        EXPECT_EQ(weighed.error, c.reason == nullptr ? "" : c.reason);
        const auto names = static_cast<std::uint64_t>(std::ranges::count(c.text, '#'));
        EXPECT_LE(weighed.effort.elements, weighed.count);
        EXPECT_LE(weighed.effort.references, weighed.count + names);
    }
    // Every element is weighed; each but the picture is followed as a child, and the group once by name.
    const Weighed group(named("#g ", 60000));
    EXPECT_EQ(group.effort.elements, group.count);
    EXPECT_EQ(group.effort.references, (group.count - 1) + 1);
}

} // namespace
