#pragma once

#include <pugixml.hpp>

#include <optional>

namespace quorvent::iso::scene {

// A scene-file item "Avatar": where the player's avatar stands when the scene starts.
class AvatarItem {
public:
    static constexpr const char* genre = "Avatar";

    // None, logged, when a field has no content.
    static std::optional<AvatarItem> fromXml(const pugi::xml_node& item);
    pugi::xml_node toXml(pugi::xml_node parent) const;

    double x = 0;
    double y = 0;
    double depth = 0;
    double angle = 0;
    double scaleX = 1;
    double scaleY = 1;
};

} // namespace quorvent::iso::scene
