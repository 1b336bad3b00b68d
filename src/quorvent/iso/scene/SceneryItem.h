#pragma once

#include "quorvent/tools/math/Point.h"

#include <pugixml.hpp>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::iso::scene {

// A scene-file item "SceneryInstance": a background with its depth line, as the entity creator gets it.
class SceneryItem {
public:
    static constexpr const char* genre = "SceneryInstance";

    // None, logged, when a required field is missing or a field has no content. Points that are not
    // local are made relative to the item's x and the first point's y, which becomes the depth.
    static std::optional<SceneryItem> fromXml(const pugi::xml_node& item);
    // Appends the item to parent with its points as local ones and its scales.
    pugi::xml_node toXml(pugi::xml_node parent) const;

    std::string name;
    std::string modelId;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    // NaN until a depth line gives one.
    double depth = std::numeric_limits<double>::quiet_NaN();
    std::vector<tools::math::Point> points;
    bool interactive = false;
    bool clickable = false;
};

} // namespace quorvent::iso::scene
