/*
 * Runs the frame sequence the renderers share: the active camera advances, then the drawing step
 * handed to the constructor is called with the frame's time. The reference-point list is borrowed
 * from the engine on entry and forgotten on exit.
 */
#include "quorvent/iso/render/RenderSystem.h"

#include "quorvent/core/Engine.h"
#include "quorvent/monitoring/L.h"
#include "quorvent/standard/camera/Camera.h"

#include <utility>

namespace quorvent::iso::render {

RenderSystem::RenderSystem(const std::shared_ptr<platform::display::DisplayObjectContainer>& renderLayer,
                           RenderFunction renderFunc)
    : m_renderLayer(renderLayer), m_renderFunc(std::move(renderFunc)) {
    if (!m_renderFunc) {
        monitoring::L::critical("No render function is specified, nothing will be rendered.", "render");
    }
}

void RenderSystem::update(double time) {
    if (activeCamera == nullptr) {
        return;
    }
    // Comes before the drawing step, so that step works with the camera as advanced for this
    // frame.
    activeCamera->onFrame();
    if (m_renderFunc) {
        m_renderFunc(time);
    }
}

void RenderSystem::removeFromEngine(core::Engine&) {
    m_refPointList = nullptr;
}

void RenderSystem::addToEngine(core::Engine& engine) {
    m_refPointList = &engine.getNodeList<nodes::RefPointNode>();
}

void RenderSystem::setActiveCamera(std::shared_ptr<standard::camera::Camera> camera) {
    activeCamera = std::move(camera);
}

} // namespace quorvent::iso::render
