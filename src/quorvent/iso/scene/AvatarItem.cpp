#include "quorvent/iso/scene/AvatarItem.h"

#include "quorvent/iso/scene/SceneItemFields.h"

namespace quorvent::iso::scene {

std::optional<AvatarItem> AvatarItem::fromXml(const pugi::xml_node& item) {
    SceneItemFields fields(item);
    AvatarItem avatar;
    avatar.x = fields.number("x", 0);
    avatar.y = fields.number("y", 0);
    avatar.depth = fields.number("z", 0);
    avatar.angle = fields.number("defaultAngle", 0);
    fields.scales(avatar.scaleX, avatar.scaleY);
    if (fields.broken()) {
        return std::nullopt;
    }
    return avatar;
}

} // namespace quorvent::iso::scene
