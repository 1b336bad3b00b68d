/*
 * Converts the avatar's start placement between a scene item and plain numbers, with reading and
 * writing using the same field names. In the file the depth is called "z" and the angle
 * "defaultAngle".
 */
#include "quorvent/iso/scene/AvatarItem.h"

#include "quorvent/iso/scene/SceneItemFields.h"
#include "quorvent/iso/scene/SceneXmlWriting.h"

namespace quorvent::iso::scene {

std::optional<AvatarItem> AvatarItem::fromXml(const pugi::xml_node& item) {
    SceneItemFields fields(item);
    AvatarItem avatar;
    avatar.x = fields.number("x", 0);
    avatar.y = fields.number("y", 0);
    avatar.depth = fields.number("z", 0);
    avatar.angle = fields.number("defaultAngle", 0);
    fields.scales(avatar.scaleX, avatar.scaleY);
    // Asked once after all the reads, so one broken field discards the whole avatar, not just that
    // value.
    if (fields.broken()) {
        return std::nullopt;
    }
    return avatar;
}

pugi::xml_node AvatarItem::toXml(pugi::xml_node parent) const {
    pugi::xml_node item = SceneXmlWriting::item(parent, genre);
    SceneXmlWriting::number(item, "x", x);
    SceneXmlWriting::number(item, "y", y);
    SceneXmlWriting::number(item, "z", depth);
    SceneXmlWriting::number(item, "defaultAngle", angle);
    SceneXmlWriting::scales(item, scaleX, scaleY);
    return item;
}

} // namespace quorvent::iso::scene
