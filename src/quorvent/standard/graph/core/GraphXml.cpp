/*
 * Small helpers for the XML of graph items, used for both reading and writing. Nodes and segments
 * are written as item elements told apart by their genre attribute, with coordinates and node ids
 * as child elements, the form in which Graph reads them back.
 */
#include "quorvent/standard/graph/core/GraphXml.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberParse.h"
#include "platform/ecma/NumberToString.h"
#include "platform/utils/SourceScope.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/graph/core/Waypoint.h"

#include <cmath>

namespace quorvent::standard::graph::core {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::numberToString;

// Tests for the attribute's presence only, so an empty genre still counts as one.
bool GraphXml::hasGenre(const pugi::xml_node& item) {
    return !item.attribute("genre").empty();
}

bool GraphXml::isGenre(const pugi::xml_node& item, std::string_view genre) {
    return item.attribute("genre").value() == genre;
}

// Bad text never fails the read but yields 0, a valid id. A caller that treats a missing id
// differently, as Graph::loadNode does, has to check for it first.
std::int32_t GraphXml::readId(std::string_view text, std::string_view what, const pugi::xml_node& at) {
    const double value = platform::ecma::parseInt(text);
    if (std::isnan(value)) {
        Monitoring::log(Criticality::warning,
                        formatText("Graph item: {} \"{}\" is not a number, read as 0{}", what, text,
                                   platform::utils::SourceScope::where(at)),
                        logFlag);
    }
    return platform::ecma::toInt32(value);
}

// The id comes from the caller, not from wp.id, which may differ from the key the graph holds it
// under.
void GraphXml::appendNode(pugi::xml_node parent, std::int32_t id, const Waypoint& wp) {
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("genre") = "Node";
    item.append_attribute("id") = numberToString(id).c_str();
    appendText(item, "x", numberToString(wp.x));
    appendText(item, "y", numberToString(wp.y));
    appendText(item, "z", numberToString(wp.z));
}

void GraphXml::appendSegment(pugi::xml_node parent, std::int32_t id1, std::int32_t id2, bool withEnabled) {
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("genre") = "Segment";
    appendText(item, "node1", numberToString(id1));
    appendText(item, "node2", numberToString(id2));
    if (withEnabled) {
        appendText(item, "enabled", "true");
    }
}

// pugixml copies the characters, so passing a temporary string is fine.
void GraphXml::appendText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).text().set(text.c_str());
}

} // namespace quorvent::standard::graph::core
