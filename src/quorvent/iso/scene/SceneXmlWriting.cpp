/*
 * Builds the child elements of a scene-file item under a given parent node. The number and flag
 * forms turn their value into text and pass it to text, the one place that writes content, and
 * scales goes through number.
 */
#include "quorvent/iso/scene/SceneXmlWriting.h"

#include "platform/ecma/NumberToString.h"

#include <string>

namespace quorvent::iso::scene {

pugi::xml_node SceneXmlWriting::item(pugi::xml_node parent, const char* genre) {
    pugi::xml_node node = parent.append_child("item");
    node.append_attribute("genre") = genre;
    return node;
}

void SceneXmlWriting::number(pugi::xml_node parent, const char* name, double value) {
    text(parent, name, platform::ecma::numberToString(value));
}

void SceneXmlWriting::text(pugi::xml_node parent, const char* name, std::string_view value) {
    if (value.empty()) {
        return;
    }
    // A reader drops text made only of blanks, but keeps it in a CDATA section.
    const bool blank = value.find_first_not_of(" \t\r\n") == std::string_view::npos;
    parent.append_child(name)
        .append_child(blank ? pugi::node_cdata : pugi::node_pcdata)
        .set_value(std::string(value).c_str());
}

void SceneXmlWriting::flag(pugi::xml_node parent, const char* name, bool value) {
    text(parent, name, value ? "true" : "false");
}

void SceneXmlWriting::scales(pugi::xml_node parent, double scaleX, double scaleY) {
    // Scales 2 and 2 give one scale of 2, while 1 and 2 give a pair; NaN never equals itself, so
    // two NaN scales are also written as a pair.
    if (scaleX == scaleY) {
        number(parent, "scale", scaleX);
        return;
    }
    number(parent, "scaleX", scaleX);
    number(parent, "scaleY", scaleY);
}

} // namespace quorvent::iso::scene
