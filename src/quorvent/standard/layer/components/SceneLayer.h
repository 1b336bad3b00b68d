#pragma once

#include "quorvent/standard/layer/components/DisplayLayer.h"

#include <cstdint>
#include <functional>

namespace quorvent::standard::layer::components {

// The scene's layer: tells a renderer that draws the scene into a texture when the utility size changes.
class SceneLayer : public DisplayLayer {
public:
    // (width, height) of the texture, or (-1, -1) when the layer is rescaled by its resizer.
    using TextureResizeFunction = std::function<void(std::int32_t, std::int32_t)>;

    using DisplayLayer::DisplayLayer;

    void setTextureResizeFunction(TextureResizeFunction function);
    // Stores the size, tells the texture-resize function (sizes rounded, halves up), places the layer.
    void setUtilitySize(double width, double height) override;

private:
    TextureResizeFunction m_resizeTextureFunc;
};

} // namespace quorvent::standard::layer::components
