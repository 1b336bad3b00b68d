/*
 * Fits a layer to the stage by comparing the stage's aspect ratio with two limits taken from the
 * design sizes. Each resize works out an area in stage pixels and one scale for both axes, then
 * hands the area to the layer's setUtilitySize, which also places it. Unusable design values are
 * logged once, at construction, and later resizes return silently.
 */
#include "quorvent/standard/layer/utils/resizer/DynamicWidthResizer.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"

#include <cmath>

namespace quorvent::standard::layer::utils::resizer {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

// NaN and infinity are refused along with zero and negative values.
bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

DynamicWidthResizer::DynamicWidthResizer(const std::shared_ptr<components::DisplayLayer>& refLayer, double initHeight,
                                         double minInitWidth, double maxInitWidth)
    : m_refLayer(refLayer),
      m_minimalRatio(minInitWidth / initHeight),
      m_minInitWidth(minInitWidth),
      m_maximalRatio(maxInitWidth / initHeight),
      m_maxInitWidth(maxInitWidth),
      m_initHeight(initHeight) {
    if (refLayer == nullptr) {
        Monitoring::log(Criticality::error, "DynamicWidthResizer made without a layer: it will never resize", "layer",
                        "resizer");
    } else if (!usable()) {
        Monitoring::log(Criticality::error,
                        formatText("DynamicWidthResizer of layer \"{}\" refuses height \"{}\" and "
                                   "widths \"{}\" to \"{}\": it will never resize",
                                   refLayer->name, initHeight, minInitWidth, maxInitWidth),
                        "layer", "resizer");
    }
}

bool DynamicWidthResizer::usable() const {
    return positive(m_initHeight) && positive(m_minInitWidth) && positive(m_maxInitWidth) &&
           m_minInitWidth <= m_maxInitWidth;
}

void DynamicWidthResizer::resize(platform::display::DisplayObject*, double width, double height) {
    // The lock keeps the layer alive until the resize is done, and gives null once the layer is
    // gone.
    const auto layer = m_refLayer.lock();
    if (layer == nullptr || !usable() || !positive(width) || !positive(height)) {
        return;
    }
    // With a height of 600 and widths from 800 to 1200, the limits are 1.33 and 2. A 1500 × 1000
    // stage is filled at scale 1.67, showing 900 units of width. A 1000 × 1000 stage gets 1000 ×
    // 750 at 1.25, and a 2500 × 1000 stage gets 2000 × 1000 at 1.67.
    const double ratio = width / height;
    double newWidth = width;
    double newHeight = height;
    double scale = height / m_initHeight;
    if (ratio < m_minimalRatio) {
        newHeight = width / m_minimalRatio;
        scale = width / m_minInitWidth;
    } else if (ratio > m_maximalRatio) {
        newWidth = m_maximalRatio * height;
        scale = newWidth / m_maxInitWidth;
    }
    // The scale goes first because setUtilitySize may read it, as the mask layer does for its
    // bars. Without autoRescale only the utility size changes.
    if (layer->autoRescale && layer->layer != nullptr) {
        layer->layer->setScaleY(scale);
        layer->layer->setScaleX(scale);
    }
    layer->setUtilitySize(newWidth, newHeight);
}

} // namespace quorvent::standard::layer::utils::resizer
