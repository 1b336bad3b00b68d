#pragma once

#include "quorvent/core/Engine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"

#include <cstdint>
#include <memory>

// The start of the game's application object: the engine, ticked every frame, with its screen layers on
// the application's stage and the loading screen shown on the loading layer. The layers keep an 800 x 600
// design, stretched between 4:3 and about 16:9, centred on the stage whatever its size. Make it once the
// stage has its size.
class GameScreens {
public:
    static constexpr std::int32_t layerSystemPriority = 20;
    static constexpr double designWidth = 800;
    static constexpr double designWidthLarge = 1067;
    static constexpr double designHeight = 600;

    GameScreens();
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;

    [[nodiscard]] quorvent::core::Engine& engine() { return m_engine; }
    [[nodiscard]] const quorvent::standard::layer::DisplayLayerSystem& layers() const { return m_layers; }

private:
    void showLoadingScreen();
    void scaleLayers();
    // The loading screen covers the scene layer's design area.
    void onPostResize();

    // Declared first: the systems and the tick provider go before the engine.
    quorvent::core::Engine m_engine;
    quorvent::tools::time::tick::FrameTickProvider m_ticks;
    quorvent::standard::layer::DisplayLayerSystem m_layers;
    std::shared_ptr<quorvent::gui::loadingscreen::TextLoadingScreen> m_loadingScreen;
};
