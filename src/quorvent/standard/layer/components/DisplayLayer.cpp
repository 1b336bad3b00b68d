/*
 * Sizes and places one layer's container on the stage. A resize goes to the resizer, which is
 * expected to answer through the virtual setUtilitySize; that stores the size and ends in
 * refreshLocation, where the anchor sets the position and the pivot corrects it. A new anchor or
 * pivot goes straight to refreshLocation. After deleteLayer the container is null, and resizing,
 * placing and mouse options do nothing.
 */
#include "quorvent/standard/layer/components/DisplayLayer.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <utility>

namespace quorvent::standard::layer::components {

DisplayLayer::DisplayLayer(std::string name, std::int32_t priority, LayerOptions options)
    : utilityWidth(options.utilityWidth),
      utilityHeight(options.utilityHeight),
      priority(priority),
      name(std::move(name)),
      layer(options.container != nullptr ? std::move(options.container)
                                         : std::make_shared<platform::display::Sprite>()),
      autoRescale(options.autoRescale),
      m_resizer(std::move(options.resizer)),
      m_pivot(std::move(options.pivot)),
      m_anchor(std::move(options.anchor)) {
    // Read through this->name because the parameter of the same name has already been moved from.
    // A container passed in the options is renamed too.
    layer->setName("sdk-layer-" + this->name);
}

DisplayLayer::~DisplayLayer() = default;

void DisplayLayer::setUtilitySize(double width, double height) {
    utilityWidth = width;
    utilityHeight = height;
    refreshLocation();
}

void DisplayLayer::setResizer(ResizerPtr resizer, bool resizeNow) {
    // Deleting the resizer given again would leave the layer with a resizer that no longer works.
    if (m_resizer != nullptr && m_resizer != resizer) {
        m_resizer->deleteResizer();
    }
    // Stored before the resize below, which works through m_resizer. With a null resizer that call
    // does nothing, so the last size and scale stay.
    m_resizer = std::move(resizer);
    if (resizeNow) {
        resize(stageWidth(), stageHeight());
    }
}

void DisplayLayer::setAnchor(AnchorPtr anchor) {
    m_anchor = std::move(anchor);
    refreshLocation();
}

void DisplayLayer::setPivot(AnchorPtr pivot) {
    m_pivot = std::move(pivot);
    refreshLocation();
}

void DisplayLayer::setMouseOptions(bool mouseEnabled, bool mouseChildren) {
    if (layer != nullptr) {
        layer->setMouseEnabled(mouseEnabled);
        layer->setMouseChildren(mouseChildren);
    }
}

void DisplayLayer::resize(double width, double height) {
    if (layer != nullptr && m_resizer != nullptr) {
        m_resizer->resize(layer.get(), width, height);
    }
}

void DisplayLayer::refreshLocation() {
    if (layer == nullptr) {
        return;
    }
    // The position is set outright first, so that the pivot's relative shift does not add up over
    // repeated calls. On a 1000 × 800 stage, a centre anchor and a centre pivot with a 400 × 300
    // utility size give (500, 400), then (300, 250).
    if (m_anchor != nullptr) {
        m_anchor->relocate(layer.get(), stageWidth(), stageHeight());
    } else {
        layer->setX(0);
        layer->setY(0);
    }
    if (m_pivot != nullptr) {
        // In stage pixels: the utility size is not divided by the container's scale.
        const double width = utilityWidth ? *utilityWidth : layer->width();
        const double height = utilityHeight ? *utilityHeight : layer->height();
        m_pivot->translate(layer.get(), width, height, true);
    }
}

void DisplayLayer::deleteLayer() {
    if (layer != nullptr) {
        // Taken from the end, so no remaining child changes index. A container given from outside
        // is emptied as well, even if others still hold it.
        while (layer->numChildren() > 0) {
            layer->removeChildAt(layer->numChildren() - 1);
        }
        layer = nullptr;
    }
    m_anchor = nullptr;
    m_resizer = nullptr;
}

double DisplayLayer::stageWidth() {
    const platform::display::Stage* stage = platform::display::Stage::current();
    return stage == nullptr ? 0 : stage->stageWidth();
}

double DisplayLayer::stageHeight() {
    const platform::display::Stage* stage = platform::display::Stage::current();
    return stage == nullptr ? 0 : stage->stageHeight();
}

} // namespace quorvent::standard::layer::components
