#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Fwd.h"

#include <memory>

namespace platform::display {

// Paints a display tree with cairo: transforms, alpha and colour transforms, visibility, scroll
// rectangles, masks and filters. Objects with filters or a mask are painted into a layer in device
// pixels first, then filtered, masked and composited.
class Renderer {
public:
    // Paints root through context.world(); the root's own transform, colour transform and visibility
    // are the caller's business and are not applied.
    static void drawRoot(const DisplayObject& root, const RenderContext& context);

private:
    static void draw(const DisplayObject& object, const RenderContext& frame);
    static void drawPlain(const DisplayObject& object, const RenderContext& frame);
    static void drawLayered(const DisplayObject& object, const RenderContext& frame);
    static void drawChild(const DisplayObject& child, const RenderContext& content);
    static void drawContent(const DisplayObject& object, const RenderContext& content);
    // The object's mask drawn over `area` of device space; null when it cannot be placed.
    static std::shared_ptr<BitmapData> drawMask(const DisplayObject& object, const geom::Matrix& contentWorld,
                                                const geom::Rectangle& area, const RenderContext& frame);
};

} // namespace platform::display
