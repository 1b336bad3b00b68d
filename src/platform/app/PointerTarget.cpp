#include "platform/app/PointerTarget.h"

#include "platform/display/DisplayObjectContainer.h"

namespace platform::app {

namespace {

using display::DisplayObjectContainer;
using display::InteractiveObject;

struct Hit {
    bool any = false;                    // something visible below the container holds the point
    InteractiveObject* target = nullptr; // the enabled object that takes it, if one does
};

Hit search(const DisplayObjectContainer& container, const geom::Point& global) {
    const auto& children = container.children();
    bool any = false;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        display::DisplayObject& child = **it;
        // The bounds first: far cheaper than the shape, and they hold it.
        if (!child.visible() || child.maskOwner() != nullptr || !child.hitTestPoint(global.x, global.y) ||
            !child.hitTestPoint(global.x, global.y, true)) {
            continue;
        }
        auto* interactive = dynamic_cast<InteractiveObject*>(&child);
        if (interactive == nullptr) {
            // A shape or bitmap: the container takes the hit.
            return {true, nullptr};
        }
        auto* inner = dynamic_cast<DisplayObjectContainer*>(interactive);
        if (inner != nullptr && inner->mouseChildren()) {
            const Hit below = search(*inner, global);
            if (below.target != nullptr) {
                return below;
            }
        }
        if (interactive->mouseEnabled()) {
            return {true, interactive};
        }
        // Disabled: the pointer passes through to the siblings below, then to the container.
        any = true;
    }
    return {any, nullptr};
}

} // namespace

InteractiveObject* PointerTarget::find(DisplayObjectContainer& root, const geom::Point& global) {
    const Hit hit = search(root, global);
    return hit.target != nullptr ? hit.target : &root;
}

} // namespace platform::app
