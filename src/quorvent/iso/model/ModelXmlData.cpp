/*
 * Holds one model declaration and carries it to and from an XML item with a child element per
 * string. toXml writes the full path rather than its two split parts, and fromXml passes it back
 * through the constructor, which splits it again.
 */
#include "quorvent/iso/model/ModelXmlData.h"

#include "quorvent/tools/file/PathTools.h"
#include "quorvent/tools/file/XmlContent.h"

#include <utility>

namespace quorvent::iso::model {

using tools::file::PathTools;
using tools::file::XmlContent;

namespace {

std::string childText(const pugi::xml_node& item, const char* tag) {
    const pugi::xml_node first = item.child(tag).first_child();
    return first ? XmlContent::text(first) : std::string();
}

} // namespace

// fullPath is declared last in the class, so getPath and getFileName read the argument before it
// is moved away.
ModelXmlData::ModelXmlData(std::string name_, std::string xmlFile, std::string fullPath_, std::string id_)
    : xml(std::move(xmlFile)),
      resourcePath(PathTools::getPath(fullPath_)),
      resource(PathTools::getFileName(fullPath_)),
      name(std::move(name_)),
      id(std::move(id_)),
      fullPath(std::move(fullPath_)) {
    if (id.empty()) {
        // Built from the members, since the arguments have been moved from by now.
        id = name + fullPath + xml;
    }
}

pugi::xml_node ModelXmlData::toXml(pugi::xml_node parent) const {
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("genre").set_value("Model");
    const std::pair<const char*, const std::string*> children[] = {
        {XML_TAG_ID, &id}, {XML_TAG_NAME, &name}, {XML_TAG_XML_FILE, &xml}, {XML_TAG_RESOURCE_FILE, &fullPath}};
    for (const auto& [tag, value] : children) {
        item.append_child(tag).append_child(pugi::node_pcdata).set_value(value->c_str());
    }
    return item;
}

ModelXmlData ModelXmlData::fromXml(const pugi::xml_node& item) {
    return ModelXmlData(childText(item, XML_TAG_NAME), childText(item, XML_TAG_XML_FILE),
                        childText(item, XML_TAG_RESOURCE_FILE), childText(item, XML_TAG_ID));
}

} // namespace quorvent::iso::model
