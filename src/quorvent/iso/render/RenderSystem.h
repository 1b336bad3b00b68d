#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/iso/render/nodes/RefPointNode.h"
#include "quorvent/standard/camera/Fwd.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quorvent::iso::render {

// Base of the renderers: each frame it advances the active camera, then runs the concrete renderer's
// drawing step. Without a camera a frame does nothing at all.
class RenderSystem : public core::system::System {
public:
    using RenderFunction = std::function<void(double)>;

    // Whether the blitting renderer marks every reference point.
    bool showRefPoints = false;
    // Whether each frame starts from a cleared drawing.
    bool clearEachFrame = false;
    // The camera whose view is drawn; shared with whoever moves it.
    std::shared_ptr<standard::camera::Camera> activeCamera;

    void update(double time) override;
    void removeFromEngine(core::Engine& engine) override;
    void addToEngine(core::Engine& engine) override;
    virtual void setActiveCamera(std::shared_ptr<standard::camera::Camera> camera);

protected:
    // A null render function is logged; frames then only advance the camera.
    RenderSystem(const std::shared_ptr<platform::display::DisplayObjectContainer>& renderLayer,
                 RenderFunction renderFunc);

    // The screen layer drawn into, owned by the display layers.
    std::weak_ptr<platform::display::DisplayObjectContainer> m_renderLayer;
    RenderFunction m_renderFunc;
    // While in an engine; null otherwise.
    core::node::NodeList<nodes::RefPointNode>* m_refPointList = nullptr;
};

} // namespace quorvent::iso::render
