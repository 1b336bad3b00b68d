#pragma once

#include "quorvent/core/Engine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"

#include <cstdint>
#include <memory>

// The start of the game's application object: the engine, ticked every frame, with its screen layers on
// the application's stage and the loading screen shown on the loading layer. Make it once the stage has
// its size.
class GameScreens {
public:
    static constexpr std::int32_t layerSystemPriority = 20;

    GameScreens();
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;

    [[nodiscard]] quorvent::core::Engine& engine() { return m_engine; }
    [[nodiscard]] const quorvent::standard::layer::DisplayLayerSystem& layers() const { return m_layers; }

private:
    void showLoadingScreen();

    // Declared first: the systems and the tick provider go before the engine.
    quorvent::core::Engine m_engine;
    quorvent::tools::time::tick::FrameTickProvider m_ticks;
    quorvent::standard::layer::DisplayLayerSystem m_layers;
    std::shared_ptr<quorvent::gui::loadingscreen::TextLoadingScreen> m_loadingScreen;
};
