/*
 * Builds graphs from a scene's XML items and keeps them under unique names. loadGraphs passes each
 * graph item to createGraph, which decides how many graphs it holds; loadOne then makes, fills and
 * stores each of them. Throughout, the map key has to equal the graph's own name, because remove
 * finds a graph by that name; add and setGraphName keep the two in step.
 */
#include "quorvent/standard/graph/core/GraphManager.h"

#include "platform/Random.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberParse.h"
#include "platform/ecma/NumberToString.h"
#include "platform/utils/SourceScope.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/graph/core/GraphXml.h"
#include "quorvent/standard/graph/freeRoaming/FreeRoamingGraph.h"
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"
#include "quorvent/tools/sort/SortFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quorvent::standard::graph::core {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

// Skips comments and plain text between the tags. Without an element it returns an empty node,
// which tests as false.
pugi::xml_node firstElement(const pugi::xml_node& xml) {
    for (const pugi::xml_node& child : xml.children()) {
        if (child.type() == pugi::node_element) {
            return child;
        }
    }
    return {};
}

} // namespace

bool GraphManager::loadGraphs(const pugi::xml_node& xml) {
    for (const pugi::xml_node& item : xml.children("item")) {
        if (!GraphXml::isGenre(item, "Graph")) {
            continue;
        }
        if (!createGraph(item)) {
            Monitoring::log(Criticality::error,
                            formatText("Graph items after the one that failed are not read{}",
                                       platform::utils::SourceScope::where(item)),
                            GraphXml::logFlag);
            return false;
        }
    }
    return true;
}

bool GraphManager::createGraph(const pugi::xml_node& xml) {
    const pugi::xml_node first = firstElement(xml);
    // An item without elements is valid and simply yields no graph.
    if (!first) {
        return true;
    }
    // Here the item itself is both header and content. In the other layout each child element is
    // the content of its own graph, while the attributes of the outer item apply to all of them,
    // so three children give three graphs of the same kind.
    if (GraphXml::isGenre(first, "Node")) {
        return loadOne(xml, xml);
    }
    for (const pugi::xml_node& child : xml.children()) {
        if (child.type() == pugi::node_element && !loadOne(xml, child)) {
            return false;
        }
    }
    return true;
}

bool GraphManager::loadOne(const pugi::xml_node& header, const pugi::xml_node& content) {
    const GraphPtr graph = makeGraph(header);
    // Loading comes before add, so a graph that fails halfway is never stored.
    if (!graph->load(content)) {
        Monitoring::log(Criticality::error,
                        formatText("Graph item not read{}", platform::utils::SourceScope::where(content)),
                        GraphXml::logFlag);
        return false;
    }
    return add(graph);
}

GraphManager::GraphPtr GraphManager::makeGraph(const pugi::xml_node& header) {
    // Only the exact text "1" selects free roaming; "true" or a missing attribute gives a waypoint
    // graph.
    if (std::string_view(header.attribute("freeRoaming").value()) != "1") {
        return std::make_shared<waypointGraph::WaypointGraph>();
    }
    const pugi::xml_attribute width = header.attribute("width");
    // A missing width counts as 0, while one that is not a number is passed on as NaN after the
    // warning.
    const double offset = width.empty() ? 0 : platform::ecma::parseFloat(width.value());
    if (std::isnan(offset)) {
        Monitoring::log(Criticality::warning,
                        formatText("Graph item: width \"{}\" is not a number, read as NaN{}", width.value(),
                                   platform::utils::SourceScope::where(header)),
                        GraphXml::logFlag);
    }
    return std::make_shared<freeRoaming::FreeRoamingGraph>(offset, "", -1);
}

bool GraphManager::add(const GraphPtr& graph) {
    if (!graph) {
        Monitoring::log(Criticality::warning, "Graph manager: no graph to add", GraphXml::logFlag);
        return false;
    }
    const std::string base = graph->name.empty() ? "graph" : graph->name;
    std::string name = base;
    // With "road" and "road_0" already stored, a graph named "road" tries both and ends as
    // "road_1". The suffix is always put on the base name, so suffixes do not pile up.
    for (std::int32_t suffix = 0; m_savedGraph.contains(name); ++suffix) {
        name = base + "_" + platform::ecma::numberToString(suffix);
    }
    graph->name = name;
    m_savedGraph[name] = graph;
    return true;
}

GraphManager::GraphPtr GraphManager::getGraph(std::string_view name) const {
    const auto found = m_savedGraph.find(name);
    return found == m_savedGraph.end() ? nullptr : found->second;
}

void GraphManager::remove(const Graph& graph) {
    const auto found = m_savedGraph.find(graph.name);
    // Another graph may be stored under the same name; it stays.
    if (found != m_savedGraph.end() && found->second.get() == &graph) {
        m_savedGraph.erase(found);
    }
}

void GraphManager::setGraphName(const GraphPtr& graph, std::string name) {
    if (!graph) {
        return;
    }
    // Has to come before the name changes, since remove looks the graph up by its old name. It
    // also frees that name, so setting the current name again adds no suffix. A new name already
    // in use still gets one from add.
    remove(*graph);
    graph->name = std::move(name);
    add(graph);
}

std::vector<std::shared_ptr<platform::display::Sprite>> GraphManager::showGraphs(
    const Graph::Projection& sceneParameters, const camera::Camera* camera) const {
    // The views point into the map's keys, which stay valid because the map is not changed here.
    std::vector<std::string_view> names;
    names.reserve(m_savedGraph.size());
    for (const auto& entry : m_savedGraph) {
        names.push_back(entry.first);
    }
    // Sorted again because the map's own order need not match ascendingString; names that compare
    // equal stay in map order.
    std::stable_sort(names.begin(), names.end(), [](std::string_view a, std::string_view b) {
        return tools::sort::SortFunctions::ascendingString(a, b) < 0;
    });
    std::vector<std::shared_ptr<platform::display::Sprite>> drawings;
    drawings.reserve(names.size());
    for (std::string_view name : names) {
        // Scales the random number to a 24-bit colour: 0.5 gives 0x7FFFFF.
        const auto colour = static_cast<std::uint32_t>(platform::Random::current().next() * 0xFFFFFF);
        drawings.push_back(m_savedGraph.find(name)->second->debugDrawGraph(sceneParameters, camera, colour));
    }
    return drawings;
}

} // namespace quorvent::standard::graph::core
