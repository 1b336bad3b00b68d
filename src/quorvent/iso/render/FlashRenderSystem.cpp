/*
 * Shows entities through their own display objects, gathered in one container that the platform
 * draws. Nodes enter and leave the container through activateNode and deactivateNode, driven by
 * the node list's signals while the system is in the engine. Each frame moves the objects to their
 * world coordinates, applies the camera once to the container as a whole, and puts the children in
 * render order.
 */
#include "quorvent/iso/render/FlashRenderSystem.h"

#include "platform/display/Sprite.h"
#include "quorvent/core/Engine.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/tools/sort/SortFunctions.h"

namespace quorvent::iso::render {

using nodes::FlashRenderNode;

FlashRenderSystem::FlashRenderSystem(const std::shared_ptr<platform::display::DisplayObjectContainer>& renderLayer)
    : RenderSystem(renderLayer, [this](double time) { updatePosition(time); }),
      m_container(std::make_shared<platform::display::Sprite>()) {}

void FlashRenderSystem::addToEngine(core::Engine& engine) {
    RenderSystem::addToEngine(engine);
    if (const auto layer = m_renderLayer.lock()) {
        layer->addChild(m_container);
    }
    m_nodeList = &engine.getNodeList<FlashRenderNode>();
    m_nodeList->nodeAdded.add(m_onNodeAdded);
    m_nodeList->nodeRemoved.add(m_onNodeRemoved);
    // The signals announce later nodes; those already in the list have to be activated by hand.
    for (FlashRenderNode* node = m_nodeList->head(); node != nullptr; node = node->next) {
        activateNode(node);
    }
}

void FlashRenderSystem::removeFromEngine(core::Engine& engine) {
    RenderSystem::removeFromEngine(engine);
    // The test lets removal pass when the system holds no list. Nodes still listed are deactivated
    // here, because their removal will no longer be heard.
    if (m_nodeList != nullptr) {
        m_nodeList->nodeAdded.remove(m_onNodeAdded);
        m_nodeList->nodeRemoved.remove(m_onNodeRemoved);
        for (FlashRenderNode* node = m_nodeList->head(); node != nullptr; node = node->next) {
            deactivateNode(node);
        }
        m_nodeList = nullptr;
    }
    if (auto* parent = m_container->parent()) {
        parent->removeChild(m_container.get());
    }
}

void FlashRenderSystem::updatePosition(double) {
    // Stable, so objects of equal render index keep their order between frames.
    m_nodeList->stableSort([this](const FlashRenderNode* a, const FlashRenderNode* b) { return sortFunction(a, b); });
    if (clearEachFrame) {
        // Wipes what was drawn on the container itself; the child objects are not affected.
        m_container->graphics().clear();
    }
    const double zoom = activeCamera->getZoomScale();
    const auto& cameraPosition = activeCamera->getPosition();
    m_container->setScaleX(zoom);
    m_container->setScaleY(zoom);
    // The shift is in zoomed pixels because the container's scale does not apply to its own
    // position. With zoom 2 and camera x 100 it is -200, so an object at 100 appears at 2 * 100 -
    // 200 = 0.
    m_container->setX(-(zoom * cameraPosition.x));
    m_container->setY(-(zoom * cameraPosition.y));
    // Rebuilt each frame from raw pointers, so it must not be read after nodes have left. Hidden
    // objects are listed too and keep their place in the order.
    m_drawingOrder.clear();
    for (FlashRenderNode* node = m_nodeList->head(); node != nullptr; node = node->next) {
        node->displayObject->setX(node->position->coords->x);
        node->displayObject->setY(node->position->coords->y);
        node->displayObject->setVisible(node->display->visible);
        m_drawingOrder.push_back(node->displayObject.get());
    }
    m_container->orderChildren(m_drawingOrder);
}

std::int32_t FlashRenderSystem::sortFunction(const FlashRenderNode* a, const FlashRenderNode* b) const {
    return tools::sort::SortFunctions::ascendingInt(a->display->renderIndex, b->display->renderIndex);
}

void FlashRenderSystem::deactivateNode(FlashRenderNode* node) {
    // The reverse of activateNode: the object leaves the container before the node is deactivated.
    m_container->removeChild(node->displayObject.get());
    node->deactivate();
}

void FlashRenderSystem::activateNode(FlashRenderNode* node) {
    // Must run first, as the node's display object is read right after it.
    node->activate();
    m_container->addChild(node->displayObject);
}

} // namespace quorvent::iso::render
