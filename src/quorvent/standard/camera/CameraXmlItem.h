#pragma once

#include "quorvent/standard/camera/Fwd.h"

#include <pugixml.hpp>

namespace quorvent::standard::camera {

// The camera as a scene-file item of genre "Camera": centre, view size, limits, zoom and zoom limits,
// one child element each, numbers in the runtime's text form.
class CameraXmlItem {
public:
    CameraXmlItem() = delete;

    // Appends the item to parent and returns it.
    static pugi::xml_node write(const Camera& camera, pugi::xml_node parent);
    // Applies each group of values (centre, size, limits, zoom, zoom limits) whose members are all
    // present as direct children; a group with a member that is not a number is skipped with a warning.
    // The element's name and genre make no difference.
    static void read(Camera& camera, const pugi::xml_node& item);
};

} // namespace quorvent::standard::camera
