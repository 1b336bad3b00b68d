/*
 * Keeps named display layers as entities in the engine and shows their containers as children of
 * one root sprite on the stage, ordered by priority. Creating a layer adds an entity, and the
 * layer node this yields makes sortDisplayNode attach and order the container; layers made before
 * addToEngine are attached there instead. A stage resize, or forceResize, leads to a pass of
 * startResize over the layers, held back to the end of a running engine update. Creating and
 * removing layers needs an engine, from the constructor or from addToEngine.
 */
#include "quorvent/standard/layer/DisplayLayerSystem.h"

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/ecma/FormatText.h"
#include "platform/events/Event.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/tools/container/Pool.h"

#include <utility>

namespace quorvent::standard::layer {

using components::DisplayLayer;
using components::LayerOptions;
using components::MaskLayer;
using components::SceneLayer;
using core::entity::Entity;
using monitoring::Criticality;
using monitoring::Monitoring;
using nodes::LayerNode;
using platform::display::Stage;
using platform::ecma::formatText;
using tools::container::Pool;
using utils::Anchor;

DisplayLayerSystem::DisplayLayerSystem(core::Engine* engine, bool defaultLayers, std::optional<std::string> scaleMode,
                                       std::optional<std::string> align)
    : m_stageAlign(align.value_or(std::string(platform::display::StageAlign::TOP_LEFT))),
      m_stage(Stage::current()),
      m_scaleMode(scaleMode.value_or(std::string(platform::display::StageScaleMode::NO_SCALE))),
      m_root(std::make_shared<platform::display::Sprite>()),
      m_engine(engine),
      m_onResize(this, &DisplayLayerSystem::onResize) {
    // The root itself takes no mouse events, while its children, the layer containers, still can.
    m_root->setMouseEnabled(false);
    m_root->setMouseChildren(true);
    m_root->setName("sdk-layer-system-root");
    Stage* stage = m_stage.get();
    if (stage == nullptr) {
        Monitoring::log(Criticality::error, "Display layer system made without a stage: no layer is shown", "system",
                        "layer");
    } else {
        stage->setAlign(m_stageAlign);
        if (!stage->setScaleMode(m_scaleMode)) {
            Monitoring::log(Criticality::warning, formatText("Unknown stage scale mode \"{}\" ignored", m_scaleMode),
                            "system", "layer");
        }
        stage->addChild(m_root);
    }
    if (defaultLayers) {
        // Needs the engine passed in: with none, each of the four calls only logs an error. The
        // containers are not attached to the root until addToEngine.
        createDefaultLayer();
    }
    if (stage != nullptr) {
        stage->addEventListener(platform::events::Event::RESIZE, m_onResize);
    }
}

DisplayLayerSystem::~DisplayLayerSystem() {
    if (Stage* current = m_stage.get()) {
        current->removeEventListener(platform::events::Event::RESIZE, m_onResize);
        current->removeChild(m_root.get());
    }
    // The signals hold this system as a listener, so it disconnects before it goes. The engine is
    // reached through a plain pointer and must still exist here.
    if (m_engine != nullptr) {
        m_engine->updateComplete.remove(this, &DisplayLayerSystem::startResize);
    }
    if (m_layers != nullptr) {
        m_layers->nodeAdded.remove(this, &DisplayLayerSystem::sortDisplayNode);
    }
}

void DisplayLayerSystem::addToEngine(core::Engine& engine) {
    System::addToEngine(engine);
    // An engine given to the constructor wins over the one passed here, so the layers already
    // created stay in the engine whose nodes are listed.
    if (m_engine == nullptr) {
        m_engine = &engine;
    }
    m_layers = &m_engine->getNodeList<LayerNode>();
    m_layers->nodeAdded.add(this, &DisplayLayerSystem::sortDisplayNode);
    // All on the root before one sort: sorting reorders the list, so a walk that sorted at each node
    // could pass over a layer that moved ahead of it.
    for (LayerNode* node = m_layers->head(); node != nullptr; node = node->next) {
        if (node->layer->layer != nullptr) {
            m_root->addChild(node->layer->layer);
        }
    }
    m_layers->insertionSort(&DisplayLayerSystem::sortNodes);
    refreshDisplayListOrder();
}

std::shared_ptr<DisplayLayer> DisplayLayerSystem::create(std::string name, std::int32_t priority,
                                                         LayerOptions options) {
    if (!hasEngine("Can't create display layer until the layer system are not added to engine. Aborted")) {
        return nullptr;
    }
    return addLayer(std::make_shared<DisplayLayer>(std::move(name), priority, std::move(options)));
}

std::shared_ptr<SceneLayer> DisplayLayerSystem::createSceneLayer(std::string name, std::int32_t priority,
                                                                 LayerOptions options) {
    if (!hasEngine("Can't create scene layer until the layer system are not added to engine. Aborted")) {
        return nullptr;
    }
    return addLayer(std::make_shared<SceneLayer>(std::move(name), priority, std::move(options)));
}

std::shared_ptr<MaskLayer> DisplayLayerSystem::showMaskLayer(double width, double height, std::uint32_t color,
                                                             ResizerPtr resizer) {
    if (!hasEngine("Can't create mask layer until the layer system are not added to engine. Aborted")) {
        return nullptr;
    }
    // Priority 100 puts the mask above the default layers, which end at 30. The fixed name lets
    // hideMaskLayer find it again.
    return addLayer(std::make_shared<MaskLayer>(std::string(m_maskLayerName), 100, width, height, color,
                                                Anchor::center(), Anchor::center(), std::move(resizer)));
}

void DisplayLayerSystem::hideMaskLayer() {
    remove(m_maskLayerName);
}

void DisplayLayerSystem::createDefaultLayer() {
    // Steps of ten leave room between the layers: one made with priority 5 lies over the scene and
    // under the ui.
    createSceneLayer(std::string(DefaultLayer::sceneLayer), 0, {.anchor = Anchor::topLeft()});
    create(std::string(DefaultLayer::uiLayer), 10, {.anchor = Anchor::topLeft()});
    create(std::string(DefaultLayer::loadingLayer), 20, {.anchor = Anchor::topLeft()});
    create(std::string(DefaultLayer::debugLayer), 30, {.anchor = Anchor::topLeft()});
}

// The callers check hasEngine first, since the engine is used here without a test.
template <class Layer>
std::shared_ptr<Layer> DisplayLayerSystem::addLayer(std::shared_ptr<Layer> layer) {
    auto entity = Pool::get<Entity>();
    entity->init(std::string(m_suffixLayer) + layer->name);
    // Stored under the base type whatever Layer is, so get, getall and remove find scene and mask
    // layers too.
    entity->template add<DisplayLayer>(layer);
    // Once the system is in the engine, the new node puts the container in its place at once.
    m_engine->addEntity(entity);
    layer->refreshLocation();
    return layer;
}

// Unlike remove, a missing engine or name gives null without a log entry.
std::shared_ptr<DisplayLayer> DisplayLayerSystem::get(std::string_view name) const {
    if (m_engine == nullptr) {
        return nullptr;
    }
    const auto entity = m_engine->getEntity(std::string(m_suffixLayer) + std::string(name));
    return entity == nullptr ? nullptr : entity->get<DisplayLayer>();
}

std::vector<std::shared_ptr<DisplayLayer>> DisplayLayerSystem::getall() const {
    std::vector<std::shared_ptr<DisplayLayer>> layers;
    // In priority order, lowest first, as the list is kept sorted; empty until addToEngine sets
    // the list.
    for (LayerNode* node = m_layers == nullptr ? nullptr : m_layers->head(); node != nullptr; node = node->next) {
        layers.push_back(node->entity->get<DisplayLayer>());
    }
    return layers;
}

void DisplayLayerSystem::remove(std::string_view name) {
    if (m_engine == nullptr) {
        Monitoring::log(Criticality::error,
                        "Can't remove display layer until the layer system are not added to engine. Aborted", "system",
                        "layer");
        return;
    }
    const auto entity = m_engine->getEntity(std::string(m_suffixLayer) + std::string(name));
    if (entity == nullptr) {
        Monitoring::log(Criticality::error, formatText("Layer named \"{}\" not found, skipping remove.", name),
                        "system", "layer");
        return;
    }
    // The entity leaves the engine before its layer is taken apart, and goes back to the pool
    // last, because the layer is still read from it in between.
    m_engine->removeEntity(entity);
    if (const auto layer = entity->get<DisplayLayer>()) {
        if (layer->layer != nullptr && layer->layer->parent() != nullptr) {
            layer->layer->parent()->removeChild(layer->layer.get());
        }
        layer->deleteLayer();
    }
    Pool::release(entity);
}

void DisplayLayerSystem::enableMouseUnder(const DisplayLayer* layer, bool enable) {
    if (layer == nullptr) {
        return;
    }
    for (LayerNode* node = m_layers == nullptr ? nullptr : m_layers->head(); node != nullptr; node = node->next) {
        // The list runs from the lowest priority up, so the walk stops at the given layer. With
        // the default layers and the loading layer given, the scene and ui layers change and the
        // debug layer does not.
        if (node->layer == layer) {
            return;
        }
        node->layer->setMouseOptions(enable, enable);
    }
}

void DisplayLayerSystem::forceResize() {
    // Requests made while one is waiting join it: three in one update give a single resize pass.
    if (m_resizeNeeded) {
        return;
    }
    m_resizeNeeded = true;
    if (m_engine != nullptr && m_engine->updating()) {
        // After every system of this update.
        m_engine->updateComplete.addOnce(this, &DisplayLayerSystem::startResize);
    } else {
        startResize();
    }
}

void DisplayLayerSystem::onResize(platform::events::Event&) {
    forceResize();
}

void DisplayLayerSystem::startResize() {
    if (!m_resizeNeeded) {
        return;
    }
    // Cleared before the signals and the walk, so a request made by a listener or a layer starts a
    // new pass instead of being dropped.
    m_resizeNeeded = false;
    preResizeSign.dispatch();
    for (LayerNode* node = m_layers == nullptr ? nullptr : m_layers->head(); node != nullptr; node = node->next) {
        // Read again for each layer: a layer's resize may change the stage.
        const Stage* current = m_stage.get();
        node->layer->resize(current == nullptr ? 0 : current->stageWidth(),
                            current == nullptr ? 0 : current->stageHeight());
        node->layer->refreshLocation();
    }
    postResizeSign.dispatch();
}

std::int32_t DisplayLayerSystem::sortNodes(const LayerNode* a, const LayerNode* b) {
    // Lowest priority first, so the list head gets child index 0 and is drawn at the back.
    // Comparing rather than subtracting cannot overflow.
    if (a->layer->priority < b->layer->priority) {
        return -1;
    }
    return a->layer->priority == b->layer->priority ? 0 : 1;
}

void DisplayLayerSystem::sortDisplayNode(LayerNode* node) {
    // Attached before the ordering, which passes over containers that are not on the root.
    if (node->layer->layer != nullptr) {
        m_root->addChild(node->layer->layer);
    }
    m_layers->insertionSort(&DisplayLayerSystem::sortNodes);
    refreshDisplayListOrder();
}

void DisplayLayerSystem::refreshDisplayListOrder() {
    int index = 0;
    for (LayerNode* node = m_layers == nullptr ? nullptr : m_layers->head(); node != nullptr; node = node->next) {
        const auto& container = node->layer->layer;
        if (container != nullptr && container->parent() == m_root.get()) {
            // The index counts only the containers placed, so it has no gaps: if the second of
            // three layers has no container, the third gets index 1.
            m_root->setChildIndex(container.get(), index);
            ++index;
        }
    }
}

bool DisplayLayerSystem::hasEngine(std::string_view refusal) const {
    if (m_engine == nullptr) {
        Monitoring::log(Criticality::error, refusal, "system");
        return false;
    }
    return true;
}

} // namespace quorvent::standard::layer
