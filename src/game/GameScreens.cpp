#include "game/GameScreens.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/standard/layer/utils/resizer/DynamicWidthResizer.h"
#include "quorvent/standard/layer/utils/resizer/RatioResizer.h"

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

GameScreens::GameScreens() : m_layers(&m_engine) {
    m_engine.addSystem(m_layers, layerSystemPriority);
    m_ticks.add({&m_engine, &quorvent::core::Engine::update});
    m_ticks.start();
    showLoadingScreen();
    scaleLayers();
}

void GameScreens::scaleLayers() {
    using namespace quorvent::standard::layer;
    m_layers.showMaskLayer(designWidthLarge, designHeight, 0x000000);
    for (const auto& layer : m_layers.getall()) {
        layer->setUtilitySize(designWidth, designHeight);
        if (layer->name == "popuplayer") {
            layer->setResizer(std::make_shared<utils::resizer::RatioResizer>(layer));
        } else {
            layer->setResizer(std::make_shared<utils::resizer::DynamicWidthResizer>(layer, designHeight, designWidth,
                                                                                    designWidthLarge));
        }
        layer->setAnchor(utils::Anchor::center());
        layer->setPivot(utils::Anchor::center());
    }
    m_layers.postResizeSign.add(this, &GameScreens::onPostResize);
    m_layers.forceResize();
}

void GameScreens::onPostResize() {
    const auto scene = m_layers.get(quorvent::standard::layer::DefaultLayer::sceneLayer);
    if (m_loadingScreen == nullptr || scene == nullptr || !scene->utilityWidth || !scene->utilityHeight) {
        return;
    }
    m_loadingScreen->setViewport(designHeight * *scene->utilityWidth / *scene->utilityHeight, designHeight);
}

void GameScreens::showLoadingScreen() {
    const auto layer = m_layers.get(quorvent::standard::layer::DefaultLayer::loadingLayer);
    if (layer == nullptr || layer->layer == nullptr) {
        Monitoring::log(Criticality::error, "No loading layer: the loading screen is not shown", "init");
        return;
    }
    m_loadingScreen = std::make_shared<quorvent::gui::loadingscreen::TextLoadingScreen>(0x000000, 0.8, 0xFFFFFF);
    m_loadingScreen->init(designWidthLarge, designHeight);
    // Nothing loads yet.
    m_loadingScreen->update(0, std::nullopt);
    m_loadingScreen->addToContainer(*layer->layer);
    m_loadingScreen->show(true);
}
