#pragma once

#include "quorvent/standard/graph/core/Fwd.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::standard::graph::core {

// The pieces of the graph items of scene files that every graph kind reads and writes.
class GraphXml {
public:
    GraphXml() = delete;

    static constexpr std::string_view logFlag = "graph";

    static bool hasGenre(const pugi::xml_node& item);
    static bool isGenre(const pugi::xml_node& item, std::string_view genre);
    // An id read like parseInt and wrapped to int; text holding no number reads as 0, with a warning
    // that names `what`.
    static std::int32_t readId(std::string_view text, std::string_view what, const pugi::xml_node& at);
    static void appendNode(pugi::xml_node parent, std::int32_t id, const Waypoint& wp);
    static void appendSegment(pugi::xml_node parent, std::int32_t id1, std::int32_t id2, bool withEnabled);
    static void appendText(pugi::xml_node parent, const char* name, const std::string& text);
};

} // namespace quorvent::standard::graph::core
