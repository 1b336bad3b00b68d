#pragma once

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <string_view>

namespace testsupport {

// Parses XML text into `document` and gives its root element (empty when the text is not XML).
inline pugi::xml_node parseXml(pugi::xml_document& document, std::string_view text) {
    document.load_buffer(text.data(), text.size());
    return document.document_element();
}

// A node as compact XML text, without indentation or line breaks.
inline std::string xmlText(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace testsupport
