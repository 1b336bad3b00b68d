#pragma once

#include "quorvent/core/Engine.h"
#include "quorvent/iso/IsoEsm.h"

#include <memory>

namespace quorvent::core::fsm::engine {
class EngineStateMachine;
}
namespace quorvent::gui::loadingscreen {
class TextLoadingScreen;
}
namespace quorvent::iso::factory {
class EntityCreator;
}
namespace quorvent::iso::model {
class ModelLibrary;
}
namespace quorvent::tools::time::tick {
class FrameTickProvider;
}

// The game's engine: the frame clock, the engine, the model library and the entity creator, handed to the
// isometric engine assembly, which makes the screen layers and every system. The camera sees an 800 x 600
// scene; once "init" is entered the layers keep an 800 x 600 design, stretched between 4:3 and about 16:9
// and centred on the stage whatever its size, and the game's loading screen covers the scene's design area.
// Make it once the stage has its size.
class GameEngine {
public:
    static constexpr double designWidth = 800;
    static constexpr double designWidthLarge = 1067;
    static constexpr double designHeight = 600;

    GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;
    ~GameEngine();

    [[nodiscard]] quorvent::core::Engine& engine() { return m_engine; }
    [[nodiscard]] quorvent::iso::IsoEsm& esm() { return m_esm; }
    [[nodiscard]] quorvent::core::fsm::engine::EngineStateMachine& states() { return *m_states; }

    // Enters the state "init" and scales the screen layers.
    void enterInit();

private:
    void scaleLayers();
    // The loading screen covers the scene layer's design area.
    void onPostResize();

    // Declared first: the assembly takes its systems out of the engine before the engine goes.
    quorvent::core::Engine m_engine;
    std::shared_ptr<quorvent::tools::time::tick::FrameTickProvider> m_ticks;
    std::shared_ptr<quorvent::iso::model::ModelLibrary> m_models;
    std::shared_ptr<quorvent::iso::factory::EntityCreator> m_creator;
    quorvent::iso::IsoEsm m_esm;
    std::shared_ptr<quorvent::gui::loadingscreen::TextLoadingScreen> m_loadingScreen;
    std::shared_ptr<quorvent::core::fsm::engine::EngineStateMachine> m_states;
};
