#include "game/hud/HudSystem.h"

#include "game/hud/components/HudElement.h"
#include "game/hud/nodes/HudNode.h"
#include "platform/display/DisplayObjectContainer.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/tools/container/Pool.h"

#include <utility>
#include <vector>

namespace hud {

using components::HudElement;
using nodes::HudNode;
using quorvent::core::entity::Entity;
using quorvent::tools::container::Pool;

HudSystem::HudSystem(LayerPtr container) : m_container(std::move(container)) {}

void HudSystem::addToEngine(quorvent::core::Engine& engine) {
    System::addToEngine(engine);
    m_engine = &engine;
    m_layerSystem = engine.getSystem<quorvent::standard::layer::DisplayLayerSystem>();
    if (m_layerSystem != nullptr) {
        m_onResize = quorvent::signals::ScopedConnection(m_layerSystem->postResizeSign, [this] { relocateAll(); });
    }
    m_elemList = &engine.getNodeList<HudNode>();
    m_onAdded = quorvent::signals::ScopedConnection(m_elemList->nodeAdded, {this, &HudSystem::onHudElementAdded});
    m_onRemoved = quorvent::signals::ScopedConnection(m_elemList->nodeRemoved, {this, &HudSystem::onHudElementRemoved});
}

void HudSystem::removeFromEngine(quorvent::core::Engine& engine) {
    System::removeFromEngine(engine);
    m_onResize.disconnect();
    m_engine = nullptr;
}

void HudSystem::update(double time) {
    if (m_elemList != nullptr) {
        m_elemList->forEach([time](HudNode& node) { node.element->update(time); });
    }
}

void HudSystem::show(bool visible) {
    if (m_elemList != nullptr) {
        m_elemList->forEach([visible](HudNode& node) { node.element->show(visible); });
    }
}

void HudSystem::removeAll() {
    if (m_engine == nullptr || m_elemList == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<Entity>> entities;
    m_elemList->forEach([&entities](HudNode& node) { entities.push_back(node.entity->shared_from_this()); });
    for (const auto& entity : entities) {
        m_engine->removeEntity(entity);
        Pool::release(entity);
    }
}

void HudSystem::relocateAll() {
    if (m_container == nullptr || m_container->layer == nullptr || m_elemList == nullptr) {
        return;
    }
    const auto& layer = *m_container->layer;
    const double width = m_container->utilityWidth.value_or(layer.width()) / layer.scaleX();
    const double height = m_container->utilityHeight.value_or(layer.height()) / layer.scaleY();
    m_elemList->forEach([width, height](HudNode& node) { node.element->relocate(width, height); });
}

void HudSystem::onHudElementAdded(HudNode* node) {
    if (m_container == nullptr || m_container->layer == nullptr || node->element->skin == nullptr) {
        return;
    }
    m_container->layer->addChild(node->element->skin);
    if (m_layerSystem != nullptr) {
        m_layerSystem->forceResize();
    }
}

void HudSystem::onHudElementRemoved(HudNode* node) {
    if (m_container == nullptr || m_container->layer == nullptr || node->element->skin == nullptr) {
        return;
    }
    m_container->layer->removeChild(node->element->skin.get());
}

HudElement* HudSystem::getHudElement(std::string_view name) const {
    for (HudNode* node = m_elemList == nullptr ? nullptr : m_elemList->head(); node != nullptr; node = node->next) {
        if (node->element->name == name) {
            return node->element;
        }
    }
    return nullptr;
}

void HudSystem::createHudElement(std::shared_ptr<HudElement> element, std::string name) {
    if (m_engine == nullptr) {
        return;
    }
    auto entity = Pool::get<Entity>();
    entity->init(std::move(name));
    entity->add<HudElement>(std::move(element));
    m_engine->addEntity(entity);
}

} // namespace hud
