/*
 * Converts a sprite item between its XML element and the object, and tells by its type whether it
 * becomes an entity. Reading fills a default object through SceneItemFields and gives it up only
 * after the fields are read, so one pass logs their problems together.
 */
#include "quorvent/iso/scene/SpriteItem.h"

#include "quorvent/iso/scene/SceneItemFields.h"
#include "quorvent/iso/scene/SceneXmlWriting.h"

namespace quorvent::iso::scene {

std::optional<SpriteItem> SpriteItem::fromXml(const pugi::xml_node& item) {
    SceneItemFields fields(item);
    SpriteItem sprite;
    sprite.name = fields.text("instanceName", sprite.name);
    // An absent modelID is accepted as empty, but a modelID without content breaks the item; toXml
    // leaves an empty one out, so it reads back.
    sprite.modelId = fields.text("modelID", "");
    sprite.type = fields.required("type");
    sprite.x = fields.number("x", 0);
    sprite.y = fields.number("y", 0);
    sprite.depth = fields.number("z", 0);
    sprite.angle = fields.number("defaultAngle", 0);
    fields.interaction(sprite.interactive, sprite.clickable);
    fields.scales(sprite.scaleX, sprite.scaleY);
    sprite.visible = fields.text("visible", "true") != "false";
    if (fields.broken()) {
        return std::nullopt;
    }
    return sprite;
}

pugi::xml_node SpriteItem::toXml(pugi::xml_node parent) const {
    pugi::xml_node item = SceneXmlWriting::item(parent, genre);
    SceneXmlWriting::text(item, "modelID", modelId);
    SceneXmlWriting::text(item, "instanceName", name);
    SceneXmlWriting::text(item, "type", type);
    SceneXmlWriting::text(item, "defaultAnim", defaultAnim);
    SceneXmlWriting::number(item, "defaultAngle", angle);
    SceneXmlWriting::number(item, "x", x);
    SceneXmlWriting::number(item, "y", y);
    SceneXmlWriting::number(item, "z", depth);
    SceneXmlWriting::scales(item, scaleX, scaleY);
    SceneXmlWriting::flag(item, "interactive", interactive);
    SceneXmlWriting::flag(item, "clickable", clickable);
    SceneXmlWriting::flag(item, "visible", visible);
    return item;
}

bool SpriteItem::makesEntity() const {
    // The match is exact, so "npc" makes no entity.
    return type == typeItem || type == typeNpc;
}

} // namespace quorvent::iso::scene
