#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/iso/render/RenderSystem.h"
#include "quorvent/iso/render/nodes/BlitRenderNode.h"

#include <cstdint>
#include <memory>

namespace quorvent::iso::render {

// The blitting renderer: every entity's image is drawn, in ascending render index, into one bitmap of at
// most 4096 x 4096 pixels that one platform bitmap shows. The bitmap has the camera's view size unless a
// size was requested, in which case the view is fitted into it.
class BlitRenderSystem : public RenderSystem {
public:
    static constexpr std::int32_t m_maxRenderWidth = 4096;
    static constexpr std::int32_t m_maxRenderHeight = 4096;

    explicit BlitRenderSystem(const std::shared_ptr<platform::display::DisplayObjectContainer>& renderLayer);

    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;

    [[nodiscard]] virtual std::int32_t sortFunction(const nodes::BlitRenderNode* a,
                                                    const nodes::BlitRenderNode* b) const;
    // A side of 0 or less gives the size back to the camera.
    virtual void setTextureDimension(std::int32_t width, std::int32_t height);
    // Used from the next new bitmap or per-frame fill.
    virtual void setBgTextureColor(std::uint32_t color);
    virtual void render();
    virtual void preRender();
    virtual void doRender(double time);
    virtual void createTexture(std::int32_t width, std::int32_t height);

    [[nodiscard]] const std::shared_ptr<platform::display::BitmapData>& texture() const { return m_renderTexture; }
    [[nodiscard]] const std::shared_ptr<platform::display::Bitmap>& renderBitmap() const { return m_renderBitmap; }

private:
    // A length in pixels to the nearest whole one (halves upward), within [1, max].
    [[nodiscard]] static std::int32_t side(double length, std::int32_t max);
    void drawRefPoints(double zoom, double cameraX, double cameraY);

    bool m_textureDimensionsHandmade = false;
    std::uint32_t m_textureBgColor = 0;
    std::int32_t m_requestRenderWidth = 1;
    std::int32_t m_requestRenderHeight = 1;
    std::int32_t m_renderWidth = 1;
    std::shared_ptr<platform::display::BitmapData> m_renderTexture;
    std::int32_t m_renderHeight = 1;
    std::shared_ptr<platform::display::Bitmap> m_renderBitmap;
    core::node::NodeList<nodes::BlitRenderNode>* m_nodeList = nullptr;
};

} // namespace quorvent::iso::render
