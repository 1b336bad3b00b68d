#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace quorvent::scripts {

// Attribute texts of scenario elements, as the file means them (entities decoded).
class XmlAttribute {
public:
    XmlAttribute() = delete;

    // None when the element lacks the attribute.
    static std::optional<std::string> text(const pugi::xml_node& element, const char* name) {
        const pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute) {
            return std::nullopt;
        }
        return std::string(attribute.value());
    }
};

} // namespace quorvent::scripts
