#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Fwd.h"
#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/display/img/Fwd.h"
#include "quorvent/iso/render/components/Render.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"

#include <memory>

namespace quorvent::iso::render::nodes {

// An entity shown by the display-list renderer: one sprite of its own holding one bitmap with the current
// frame. While active, the node follows the display's image, scale and filter changes as they happen.
class FlashRenderNode : public core::node::Node<FlashRenderNode> {
public:
    using FilterList = platform::display::DisplayObject::FilterList;

    components::Render* render = nullptr;
    standard::components::Position2d* position = nullptr;
    // The frame last received, unfiltered.
    std::shared_ptr<platform::display::BitmapData> m_originalImageBitmapData;
    // The only child of displayObject.
    std::shared_ptr<platform::display::Bitmap> m_imageBitmap;
    std::shared_ptr<platform::display::Sprite> displayObject;
    standard::components::Display* display = nullptr;

    static Description describe() {
        return Description()
            .component(&FlashRenderNode::render, "render")
            .component(&FlashRenderNode::position, "position")
            .component(&FlashRenderNode::display, "display");
    }

    void scaleChanged(double scaleX, double scaleY);
    // An image without data changes nothing: the last frame stays shown.
    void imageChanged(const std::shared_ptr<standard::components::Display::Image>& image);
    void filtersChanged(const FilterList& filters);
    // Stops following the display and drops the sprite and bitmap; a later activate makes new ones.
    void deactivate();
    void createDisplayObject();
    // Bakes the display's filters into a copy of the frame instead of filtering the sprite.
    void applyFilters();
    // Makes the sprite when needed, follows the display and shows its current image, scale and filters.
    void activate();

private:
    void show(const std::shared_ptr<platform::display::BitmapData>& data);

    // The filter list listened to, which a later Display::init may have replaced.
    std::shared_ptr<display::img::ImageFilters> m_listenedFilters;
};

} // namespace quorvent::iso::render::nodes
