#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace quorvent::iso::scene {

// A scene-file item "SpriteSetInstance": an item or a character, as the entity creator gets it.
class SpriteItem {
public:
    static constexpr const char* genre = "SpriteSetInstance";
    static constexpr const char* typeItem = "Item";
    static constexpr const char* typeNpc = "NPC";

    // None, logged, when `type` is missing or a field has no content.
    static std::optional<SpriteItem> fromXml(const pugi::xml_node& item);
    // Appends the item to parent.
    pugi::xml_node toXml(pugi::xml_node parent) const;
    // "Item" and "NPC" make an entity; any other type makes none.
    bool makesEntity() const;

    std::string name = "sceneInstance";
    std::string modelId;
    std::string type;
    double x = 0;
    double y = 0;
    double depth = 0;
    double angle = 0;
    double scaleX = 1;
    double scaleY = 1;
    bool interactive = false;
    bool clickable = false;
    bool visible = true;
    // Written only.
    std::string defaultAnim = "Stand";
};

} // namespace quorvent::iso::scene
