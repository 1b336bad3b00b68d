/*
 * Sets an engine going on the frame tick with its layer system, then shows the loading screen on
 * the loading layer.
 */
#include "game/GameScreens.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/layer/DefaultLayer.h"

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

GameScreens::GameScreens() : m_layers(&m_engine) {
    m_engine.addSystem(m_layers, layerSystemPriority);
    // The constructor connects and starts the tick itself, so the owner has no update to call.
    m_ticks.add({&m_engine, &quorvent::core::Engine::update});
    m_ticks.start();
    showLoadingScreen();
}

void GameScreens::showLoadingScreen() {
    const auto layer = m_layers.get(quorvent::standard::layer::DefaultLayer::loadingLayer);
    if (layer == nullptr || layer->layer == nullptr) {
        // In this case m_loadingScreen stays null and the rest of the object still works without
        // it.
        Monitoring::log(Criticality::error, "No loading layer: the loading screen is not shown", "init");
        return;
    }
    m_loadingScreen = std::make_shared<quorvent::gui::loadingscreen::TextLoadingScreen>(0x000000, 0.8, 0xFFFFFF);
    m_loadingScreen->init(-1, -1);
    // Nothing loads yet.
    m_loadingScreen->update(0, std::nullopt);
    m_loadingScreen->addToContainer(*layer->layer);
    m_loadingScreen->show(true);
}
