#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Point.h"

namespace platform::app {

// Which object a pointer at a global point is on: the deepest visible one whose drawn area (bitmaps and
// text by their rectangles, vector drawings by their filled areas) holds the point. A hit on something
// that cannot take input (a shape, a bitmap, or an object with mouseEnabled off) goes to its nearest
// container; a container with mouseChildren off takes the hits of everything in it. An object with
// mouseEnabled off lets the pointer through to its siblings below, then to its container.
struct PointerTarget {
    // root itself when nothing else takes the point.
    static display::InteractiveObject* find(display::DisplayObjectContainer& root, const geom::Point& global);
};

} // namespace platform::app
