/*
 * Fits a layer into a stage while keeping the width to height ratio the layer had at construction.
 * The constructor copies the utility size once, and resize measures against that copy, so the
 * sizes it writes back through setUtilitySize never alter the ratio. A missing layer or a side
 * that isn't positive leaves the object in place but makes each resize return early.
 */
#include "quorvent/standard/layer/utils/resizer/RatioResizer.h"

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

// Infinity is refused as well as zero, negatives and NaN, so the divisions in resize work on
// finite sides above 0.
bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

RatioResizer::RatioResizer(const std::shared_ptr<components::DisplayLayer>& refLayer)
    : m_refLayer(refLayer),
      m_initUtilityWidth(refLayer == nullptr ? 0 : refLayer->utilityWidth.value_or(0)),
      m_initUtilityHeight(refLayer == nullptr ? 0 : refLayer->utilityHeight.value_or(0)) {
    if (refLayer == nullptr) {
        Monitoring::log(Criticality::error, "RatioResizer made without a layer: it will never resize", "layer",
                        "resizer");
    } else if (!positive(m_initUtilityWidth) || !positive(m_initUtilityHeight)) {
        Monitoring::log(
            Criticality::error,
            formatText("RatioResizer of layer \"{}\" made before the layer had a utility size: it will never resize",
                       refLayer->name),
            "layer", "resizer");
    }
}

void RatioResizer::resize(platform::display::DisplayObject*, double width, double height) {
    const auto layer = m_refLayer.lock();
    if (layer == nullptr || !positive(m_initUtilityWidth) || !positive(m_initUtilityHeight) || !positive(width) ||
        !positive(height)) {
        return;
    }
    const double ratio = m_initUtilityWidth / m_initUtilityHeight;
    double newWidth = ratio * height;
    double newHeight = height;
    // The height sets the size unless the stage is narrower than the ratio. From 800x600, a
    // 1000x600 stage gives 800x600 at scale 1; a 400x600 stage gives 400x300 at scale 0.5.
    if (width / height < ratio) {
        newWidth = width;
        newHeight = width / ratio;
    }
    if (layer->autoRescale && layer->layer != nullptr) {
        layer->layer->setScaleX(newWidth / m_initUtilityWidth);
        layer->layer->setScaleY(newHeight / m_initUtilityHeight);
    }
    layer->setUtilitySize(newWidth, newHeight);
}

void RatioResizer::deleteResizer() {
    m_refLayer.reset();
}

} // namespace quorvent::standard::layer::utils::resizer
