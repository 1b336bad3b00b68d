#pragma once

#include "quorvent/standard/graph/core/Graph.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::graph::core {

// The named graphs of one scene, built from the scene's graph items.
class GraphManager {
public:
    using GraphPtr = std::shared_ptr<Graph>;

    // Builds the graphs of every graph item of a scene's graph wrapper. False, logged, at the first item
    // that cannot be read; the graphs built before it stay and later items are not read.
    bool loadGraphs(const pugi::xml_node& xml);
    // Builds the graphs of one graph item: one graph when it starts with a Node item, else one per child.
    bool createGraph(const pugi::xml_node& xml);
    // Stores the graph under its name, "graph" when it has none; a name in use gets the first free
    // suffix "_0", "_1"...
    bool add(const GraphPtr& graph);
    // Null when no graph has that name.
    GraphPtr getGraph(std::string_view name) const;
    // Takes the graph out, when it is the one stored under its name.
    void remove(const Graph& graph);
    void setGraphName(const GraphPtr& graph, std::string name);
    // The debug drawings of all graphs by ascending name, each in a random colour; a null entry for a
    // graph that draws nothing.
    std::vector<std::shared_ptr<platform::display::Sprite>> showGraphs(const Graph::Projection& sceneParameters,
                                                                       const camera::Camera* camera) const;

private:
    // A graph of the kind the item's attributes ask for.
    static GraphPtr makeGraph(const pugi::xml_node& header);
    bool loadOne(const pugi::xml_node& header, const pugi::xml_node& content);

    std::map<std::string, GraphPtr, std::less<>> m_savedGraph;
};

} // namespace quorvent::standard::graph::core
