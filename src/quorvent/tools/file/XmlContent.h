#pragma once

#include <pugixml.hpp>

#include <string>

namespace quorvent::tools::file {

// The content of an XML element as the files mean it.
class XmlContent {
public:
    XmlContent() = delete;

    // A text or CDATA node gives its text as it stands, entities resolved ("m&amp;1" reads "m&1"), so that
    // it matches the ids and names written elsewhere; any other node is printed as compact XML.
    static std::string text(const pugi::xml_node& content);
};

} // namespace quorvent::tools::file
