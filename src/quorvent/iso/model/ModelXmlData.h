#pragma once

#include <pugixml.hpp>

#include <string>

namespace quorvent::iso::model {

// The declaration of one model: its id, its name (for a clip library, the symbol to draw), its resource
// file and, for an archive, a descriptor file of its own (empty: "descriptor.xml" inside the archive).
class ModelXmlData {
public:
    static constexpr const char* XML_TAG_ID = "id";
    static constexpr const char* XML_TAG_NAME = "name";
    static constexpr const char* XML_TAG_XML_FILE = "xmlFile";
    static constexpr const char* XML_TAG_RESOURCE_FILE = "resourceFile";

    // An empty id becomes name + fullPath + xmlFile.
    ModelXmlData(std::string name, std::string xmlFile, std::string fullPath, std::string id = {});

    // Appends the declaration to parent as an item of genre "Model" and returns it.
    pugi::xml_node toXml(pugi::xml_node parent) const;
    // A missing child, or one without content, reads as empty.
    static ModelXmlData fromXml(const pugi::xml_node& item);

    std::string xml;
    // The folder of fullPath, ending in "/".
    std::string resourcePath;
    // The file name of fullPath, with its extension.
    std::string resource;
    std::string name;
    std::string id;
    std::string fullPath;
};

} // namespace quorvent::iso::model
