// Weighing vector art at the size cap, shaped as plain art and as the pictures that made the weighing read
// again and again (a long run of '#', a group named many times). The floor, run in the same turns, is what
// any weighing must do at least: pugixml's parse of the text and one reading of every element, each of its
// attribute values and texts copied once. x_floor stays alike over the shapes when each element is read once.

#include "platform/display/SvgArt.h"
#include "platform/display/SvgCost.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::display::SvgArt;
using platform::display::SvgCost;

std::string repeated(const std::string& text, std::size_t count) {
    std::string out;
    out.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// 0: plain art (groups of shapes, each drawn again by a <use>); 1: a fill of '#' to the cap; 2: the same in
// a style's url(); 3: a group of 15000 children named 60000 times; 4: a style of layer properties, comments,
// strings, url()s and filter functions to the cap.
std::string picture(int shape) {
    const std::string head = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)svg";
    const std::string tail = "</svg>";
    const auto hashes = [&](const std::string& before, const std::string& after) {
        const std::string rect = R"svg(<rect id="a" )svg";
        const auto room = SvgArt::maxBytes - head.size() - rect.size() - before.size() - after.size() - 2 - tail.size();
        return head + rect + before + std::string(room, '#') + after + "/>" + tail;
    };
    switch (shape) {
        case 0: {
            std::string art = head;
            for (int group = 0; art.size() + 400 < SvgArt::maxBytes; ++group) {
                const std::string id = "g" + std::to_string(group);
                art +=
                    "<g id=\"" + id + "\">" +
                    repeated(R"svg(<rect x="1" y="2" width="30" height="20" fill="#A0C0E0" stroke="#203040"/>)svg", 4) +
                    "</g><use href=\"#" + id + "\" x=\"40\"/>";
            }
            return art + tail;
        }
        case 1:
            return hashes("fill=\"", "\"");
        case 2:
            return hashes("style=\"fill:url(", ")\"");
        case 4:
            return hashes("style=\"", repeated("opacity:mask/**/:isolation:'/*' url(a'/*) blur(", 5000) + "\"");
        default:
            return head + "<g id=\"g\">" + repeated("<g/>", 15000) + "</g><path id=\"a\" fill=\"" +
                   repeated("#g ", 60000) + "\"/>" + tail;
    }
}

// The elements below `root`, each once, depth first.
template <class Visit>
void eachElement(pugi::xml_node root, Visit&& visit) {
    std::vector<pugi::xml_node> pending{root};
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        visit(node);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) {
                pending.push_back(child);
            }
        }
    }
}

// The floor: the text parsed, every value read once.
std::size_t parseAndReadOnce(const std::string& text) {
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    std::size_t hashes = 0;
    eachElement(document.document_element(), [&hashes](pugi::xml_node node) {
        for (const pugi::xml_attribute attribute : node.attributes()) {
            const std::string value = attribute.value();
            hashes += static_cast<std::size_t>(std::ranges::count(value, '#'));
        }
        hashes += std::string(node.text().get()).size();
    });
    return hashes;
}

SvgCost::Elements elementsOf(pugi::xml_node root) {
    SvgCost::Elements elements;
    eachElement(root, [&elements](pugi::xml_node node) {
        if (const auto id = node.attribute("id")) {
            elements.emplace(id.value(), node);
        }
    });
    return elements;
}

// Argument: the shape. Times the weighing alone (SvgCost::read, the elements indexed beforehand).
void svgWeighing(benchmark::State& state) {
    const std::string text = picture(static_cast<int>(state.range(0)));
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    const pugi::xml_node root = document.document_element();
    const auto elements = elementsOf(root);
    benchsupport::Turns turns;
    for (auto _ : state) {
        state.SetIterationTime(turns.run(
            [&] {
                std::string error;
                benchmark::DoNotOptimize(SvgCost::read(root, elements, error));
            },
            [&] { benchmark::DoNotOptimize(parseAndReadOnce(text)); }));
    }
    state.counters["x_floor"] = turns.ratio();
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(svgWeighing)->DenseRange(0, 4)->ArgName("shape")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
