#pragma once

#include <pugixml.hpp>

#include <string>

namespace quorvent::iso::scene {

// A scene-file item "refPoint": a named reference point, all in attributes.
class RefPointItem {
public:
    static constexpr const char* genre = "refPoint";

    static RefPointItem fromXml(const pugi::xml_node& item);
    pugi::xml_node toXml(pugi::xml_node parent) const;

    std::string id = "refPoint";
    double x = 0;
    double y = 0;
};

} // namespace quorvent::iso::scene
