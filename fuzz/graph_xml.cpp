// Reads scene graph items from arbitrary bytes, then queries, writes and reads back every graph built.
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/graph/core/GraphManager.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using quorvent::standard::graph::core::Graph;
using quorvent::standard::graph::core::GraphManager;
using quorvent::tools::math::Point;
using quorvent::tools::math::Point3D;

namespace {

// Queries between the first waypoints of the graph and from far outside it.
void query(Graph& graph, const quorvent::iso::scene::SceneParameters& scene) {
    // The two fixed points guarantee one pair to query even when the graph has no waypoints.
    std::vector<Point> points{{0, 0}, {-1000, 1000}};
    for (const auto& [id, wp] : graph.getWaypoints()) {
        // At most three waypoints join the two fixed points, so a graph costs no more than four
        // path searches however large the input makes it.
        if (points.size() >= 5) {
            break;
        }
        // The offset puts the query beside the waypoint instead of on it: a waypoint at (10, 10)
        // gives (13, 8), which is then projected with the scene's parameters.
        const Point3D shifted(wp->x + 3, wp->y - 2, 0);
        points.push_back(shifted.getOrthoCoord(scene));
    }
    // Neighbours are paired, so the last point serves only as a destination and getNearestPoint is
    // not asked about it.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        graph.getShortestPath(scene, points[i], points[i + 1]);
        graph.getNearestPoint(scene, points[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    quorvent::iso::scene::SceneParameters scene;
    scene.setOrthoAngle(60);
    GraphManager manager;
    manager.loadGraphs(document.document_element());
    for (const char* name : {"graph", "graph_0", "graph_1"}) {
        const std::shared_ptr<Graph> graph = manager.getGraph(name);
        if (!graph) {
            continue;
        }
        query(*graph, scene);
        pugi::xml_document saved;
        pugi::xml_node wrapper = saved.append_child("item");
        wrapper.append_attribute("genre") = "Graph";
        graph->saveXML(wrapper);
        // A separate manager takes the saved copy, so reading it cannot touch the graphs still
        // being queried in this loop.
        GraphManager reread;
        reread.loadGraphs(wrapper);
    }
    return 0;
}
