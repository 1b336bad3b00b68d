#pragma once

#include "platform/geom/Rectangle.h"

#include <functional>
#include <optional>

namespace platform::web {

// Where an area of the stage lies on the screen, for browser windows placed over the game. A windowed run
// sets the mapping while its window shows the stage; without one (headless) nothing is on a screen.
class ScreenPlacement {
public:
    using Mapping = std::function<std::optional<geom::Rectangle>(const geom::Rectangle& stageArea)>;

    ScreenPlacement() = delete;

    // An empty mapping: no screen.
    static void set(Mapping mapping);
    // The area in screen pixels; none without a screen or for an empty area.
    static std::optional<geom::Rectangle> toScreen(const geom::Rectangle& stageArea);
};

} // namespace platform::web
