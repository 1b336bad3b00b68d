#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/iso/render/RenderSystem.h"
#include "quorvent/iso/render/nodes/FlashRenderNode.h"
#include "quorvent/signals/Listener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvent::iso::render {

// The display-list renderer: one sprite per drawn entity inside one container that carries the camera's
// zoom and position. The container's child order follows the render index, ties keeping last frame's
// order; every entity is placed every frame, none is culled.
class FlashRenderSystem : public RenderSystem {
public:
    explicit FlashRenderSystem(const std::shared_ptr<platform::display::DisplayObjectContainer>& renderLayer);

    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;

    virtual void updatePosition(double time);
    [[nodiscard]] virtual std::int32_t sortFunction(const nodes::FlashRenderNode* a,
                                                    const nodes::FlashRenderNode* b) const;
    virtual void deactivateNode(nodes::FlashRenderNode* node);
    virtual void activateNode(nodes::FlashRenderNode* node);

    // The one child this renderer adds to its render layer.
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& container() const { return m_container; }
    // The drawn entities in drawing order after a frame; null outside an engine.
    [[nodiscard]] core::node::NodeList<nodes::FlashRenderNode>* nodeList() const { return m_nodeList; }

private:
    core::node::NodeList<nodes::FlashRenderNode>* m_nodeList = nullptr;
    std::shared_ptr<platform::display::Sprite> m_container;
    // The frame's display objects in drawing order; kept for the next frame.
    std::vector<platform::display::DisplayObject*> m_drawingOrder;
    signals::Listener<nodes::FlashRenderNode*> m_onNodeAdded{this, &FlashRenderSystem::activateNode};
    signals::Listener<nodes::FlashRenderNode*> m_onNodeRemoved{this, &FlashRenderSystem::deactivateNode};
};

} // namespace quorvent::iso::render
