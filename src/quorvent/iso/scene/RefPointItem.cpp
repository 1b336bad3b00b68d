/*
 * Converts a reference point to and from an item whose values are all attributes. Unlike the
 * avatar's reader it always returns a point.
 */
#include "quorvent/iso/scene/RefPointItem.h"

#include "quorvent/iso/scene/SceneItemFields.h"
#include "quorvent/iso/scene/SceneXmlWriting.h"

#include "platform/ecma/NumberToString.h"

namespace quorvent::iso::scene {

RefPointItem RefPointItem::fromXml(const pugi::xml_node& item) {
    SceneItemFields fields(item);
    RefPointItem point;
    // Without an "id" attribute the default "refPoint" stays, while one that is present but empty
    // gives an empty id.
    if (const pugi::xml_attribute id = item.attribute("id")) {
        point.id = id.value();
    }
    point.x = fields.attributeNumber("x", 0);
    point.y = fields.attributeNumber("y", 0);
    return point;
}

pugi::xml_node RefPointItem::toXml(pugi::xml_node parent) const {
    pugi::xml_node item = SceneXmlWriting::item(parent, genre);
    item.append_attribute("id") = id.c_str();
    // pugixml copies the text, so the temporary string may end with the statement.
    item.append_attribute("x") = platform::ecma::numberToString(x).c_str();
    item.append_attribute("y") = platform::ecma::numberToString(y).c_str();
    return item;
}

} // namespace quorvent::iso::scene
