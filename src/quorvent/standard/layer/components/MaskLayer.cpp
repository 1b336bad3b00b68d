/*
 * Draws four bars around a window whose top-left corner is the container's origin. Each new
 * utility size is stored and placed by the base class, then turned into margins and drawn by
 * resizeBars. Sizes arrive in stage pixels while the bars are drawn in the container's units,
 * hence the divisions by its scale.
 */
#include "quorvent/standard/layer/components/MaskLayer.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::standard::layer::components {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::display::Sprite;
using platform::ecma::formatText;

MaskLayer::MaskLayer(std::string name, std::int32_t priority, double width, double height, std::uint32_t color,
                     AnchorPtr anchor, AnchorPtr pivot, ResizerPtr resizer)
    : DisplayLayer(std::move(name), priority,
                   {.utilityWidth = width,
                    .utilityHeight = height,
                    .anchor = std::move(anchor),
                    .pivot = std::move(pivot),
                    .resizer = std::move(resizer)}),
      m_topBar(std::make_shared<Sprite>()),
      m_rightBar(std::make_shared<Sprite>()),
      m_leftBar(std::make_shared<Sprite>()),
      m_color(color),
      m_bottomBar(std::make_shared<Sprite>()) {
    layer->addChild(m_topBar);
    layer->addChild(m_bottomBar);
    layer->addChild(m_leftBar);
    layer->addChild(m_rightBar);
    // Last in the constructor: a resizer that calls setUtilitySize draws into the bars, which must
    // exist by then. Without a resizer the bars stay empty until the size is first set.
    if (getResizer() != nullptr) {
        resize(stageWidth(), stageHeight());
    }
}

void MaskLayer::setUtilitySize(double width, double height) {
    DisplayLayer::setUtilitySize(width, height);
    if (layer == nullptr) {
        return;
    }
    // A resizer that changes the scale must do so before it calls setUtilitySize, since the bars
    // are measured with the scale found here.
    const double scaleX = layer->scaleX();
    const double scaleY = layer->scaleY();
    if (scaleX == 0 || scaleY == 0) {
        Monitoring::log(Criticality::warning,
                        formatText("Mask layer \"{}\" has a scale of 0: its bars are not redrawn", name), "layer");
        return;
    }
    // Half of the stage left over, which suits a window centred on the stage. With a stage 1000
    // wide, a window of 800 and a scale of 2, that is 100 pixels, or 50 units.
    const double offsetX = ((stageWidth() - utilityWidth.value_or(0)) * 0.5) / scaleX;
    const double offsetY = ((stageHeight() - utilityHeight.value_or(0)) * 0.5) / scaleY;
    resizeBars(offsetX, offsetY);
}

// Needs a scale other than 0, which setUtilitySize checks before it calls.
void MaskLayer::resizeBars(double offsetX, double offsetY) {
    if (layer == nullptr) {
        return;
    }
    const double w = utilityWidth.value_or(0) / layer->scaleX();
    const double h = utilityHeight.value_or(0) / layer->scaleY();
    // Each bar ends exactly on the window's edge and overlaps its neighbours by 5 units at the
    // corners. With w = 400 and offsetX = 50, the left bar runs from -55 to 0 and the right one
    // from 400 to 455.
    drawRect(m_topBar->graphics(), -5, -5 - offsetY, w + 10, offsetY + 5);
    drawRect(m_bottomBar->graphics(), -5, h, w + 10, offsetY + 5);
    drawRect(m_leftBar->graphics(), -5 - offsetX, -5, offsetX + 5, h + 10);
    drawRect(m_rightBar->graphics(), w, -5, offsetX + 5, h + 10);
}

void MaskLayer::drawRect(platform::display::Graphics& graphics, double x, double y, double width, double height) const {
    // Without the clear, each redraw would add to the earlier rectangles.
    graphics.clear();
    graphics.beginFill(m_color, 1.0);
    graphics.drawRect(x, y, width, height);
    graphics.endFill();
}

} // namespace quorvent::standard::layer::components
