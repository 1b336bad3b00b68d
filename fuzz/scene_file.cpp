// Reads a scene file from arbitrary bytes, writes it back and reads the written file again.
#include "quorvent/iso/scene/SceneFile.h"
#include "quorvent/standard/graph/core/GraphManager.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

using quorvent::iso::scene::SceneFile;
using quorvent::iso::scene::SceneParameters;
using quorvent::standard::graph::core::GraphManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) {
        return 0;
    }
    SceneFile file;
    SceneParameters parameters;
    GraphManager graphs;
    // The outcome of this reading is not looked at; read() alone decides whether the input goes on
    // to be written.
    file.readTopView(document, "fuzz");
    if (!file.read(document, "fuzz", parameters, graphs)) {
        return 0;
    }
    // The write is asked for under both names without checking that the graphs read include them.
    // The parameters and graphs are shared by both rounds, while the reading back starts from new
    // objects each time.
    for (const char* name : {"graph", "graph_0"}) {
        parameters.findDepth(3, 4);
        pugi::xml_document saved;
        file.write(saved, parameters, graphs, name);
        SceneFile again;
        SceneParameters readParameters;
        GraphManager readGraphs;
        again.read(saved, "fuzz", readParameters, readGraphs);
    }
    return 0;
}
