/*
 * Passes each new utility size to the scene's texture function before placing the layer.
 */
#include "quorvent/standard/layer/components/SceneLayer.h"

#include "platform/ecma/IntConversion.h"
#include "platform/ecma/MathRound.h"

#include <utility>

namespace quorvent::standard::layer::components {

// The function is not called here: it first hears of a size at the next setUtilitySize. An empty
// function turns the notice off.
void SceneLayer::setTextureResizeFunction(TextureResizeFunction function) {
    m_resizeTextureFunc = std::move(function);
}

void SceneLayer::setUtilitySize(double width, double height) {
    utilityWidth = width;
    utilityHeight = height;
    if (m_resizeTextureFunc) {
        if (autoRescale) {
            m_resizeTextureFunc(-1, -1);
        } else {
            m_resizeTextureFunc(platform::ecma::toInt32(platform::ecma::mathRound(width)),
                                platform::ecma::toInt32(platform::ecma::mathRound(height)));
        }
    }
    refreshLocation();
}

} // namespace quorvent::standard::layer::components
