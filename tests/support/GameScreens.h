#pragma once

#include "game/Application.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/storage/impl/MobileProtocol.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/standard/layer/utils/resizer/DynamicWidthResizer.h"
#include "quorvent/standard/layer/utils/resizer/RatioResizer.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"

#include <memory>
#include <string>

// The game's engine in its "game" state on an 800 x 600 stage, reached through the application's record
// as the game's screens reach it, with the interface symbols registered and their art read from the
// sample content (QUORVENT_CONTENT).
namespace testsupport {

// The game's engine assembly and screen layers as the application makes them, without the application's
// start-up loads: the screens are tried on an empty scene.
class ScreensEngine {
public:
    ScreensEngine()
        : m_creator(std::make_shared<quorvent::iso::factory::EntityCreator>(
              &m_engine, std::make_shared<quorvent::iso::model::ModelComponentFactory>(
                             m_models, std::make_shared<quorvent::iso::composition::utils::ComposerProvider>()))),
          m_esm(&m_engine, &quorvent::assets::Assets::global()) {
        m_esm.setModelLib(m_models);
        m_esm.setEntityCreator(m_creator);
        m_esm.setTickProvider(m_ticks);
        m_esm.setStorageProtocol(std::make_shared<quorvent::assets::storage::impl::MobileProtocol>());
        m_esm.create();
        m_esm.cam->setSize(Application::screenUtilityWidth, Application::screenUtilityHeigth);
        m_esm.cam->centerOn(Application::screenUtilityWidth / 2, Application::screenUtilityHeigth / 2, true);
        m_loadingScreen->init(Application::screenUtilityWidthLarge, Application::screenUtilityHeigth);
        m_esm.setLoadingScreen(m_loadingScreen);
        m_states = m_esm.get();
    }
    ~ScreensEngine() { m_engine.removeAllEntities(); }
    ScreensEngine(const ScreensEngine&) = delete;
    ScreensEngine& operator=(const ScreensEngine&) = delete;

    quorvent::core::Engine& engine() { return m_engine; }
    quorvent::iso::IsoEsm& esm() { return m_esm; }
    quorvent::core::fsm::engine::EngineStateMachine& states() { return *m_states; }

    // Enters "init" and gives the layers the application's 800 x 600 design.
    void enterInit() {
        using namespace quorvent::standard::layer;
        m_states->changeState("init");
        auto& layers = *m_esm.layerSystem;
        for (const auto& layer : layers.getall()) {
            layer->setUtilitySize(Application::screenUtilityWidth, Application::screenUtilityHeigth);
            if (layer->name == "popuplayer") {
                layer->setResizer(std::make_shared<utils::resizer::RatioResizer>(layer));
            } else {
                layer->setResizer(std::make_shared<utils::resizer::DynamicWidthResizer>(
                    layer, Application::screenUtilityHeigth, Application::screenUtilityWidth,
                    Application::screenUtilityWidthLarge));
            }
            layer->setAnchor(utils::Anchor::center());
            layer->setPivot(utils::Anchor::center());
        }
        layers.forceResize();
    }

private:
    // Declared first: the assembly takes its systems out of the engine before the engine goes.
    quorvent::core::Engine m_engine;
    std::shared_ptr<quorvent::tools::time::tick::FrameTickProvider> m_ticks =
        std::make_shared<quorvent::tools::time::tick::FrameTickProvider>();
    std::shared_ptr<quorvent::iso::model::ModelLibrary> m_models =
        std::make_shared<quorvent::iso::model::ModelLibrary>();
    std::shared_ptr<quorvent::iso::factory::EntityCreator> m_creator;
    quorvent::iso::IsoEsm m_esm;
    std::shared_ptr<quorvent::gui::loadingscreen::TextLoadingScreen> m_loadingScreen =
        std::make_shared<quorvent::gui::loadingscreen::TextLoadingScreen>(0x000000, 0.8, 0xFFFFFF);
    std::shared_ptr<quorvent::core::fsm::engine::EngineStateMachine> m_states;
};

class GameScreens {
public:
    GameScreens() {
        quorvent::assets::Assets::global().reset();
        quorvent::tools::container::Pool::clear();
        platform::Folders::setApplication(QUORVENT_CONTENT);
        skerrowin::fla::SymbolClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
        // The record only observes the assembly the test's engine owns.
        app.skerrowinEngine = std::shared_ptr<quorvent::iso::IsoEsm>(std::shared_ptr<void>(), &game.esm());
        game.enterInit();
        game.states().changeState("game");
        frame();
    }
    ~GameScreens() {
        game.engine().removeAllEntities();
        frame();
        quorvent::tools::container::Pool::clear();
        quorvent::assets::Assets::global().reset();
        platform::Folders::setApplication({});
    }
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;

    // One frame of a sixtieth of a second: the gap's timers, then the enter-frame listeners and the engine.
    void frame(double ms = 1000.0 / 60) {
        clock->advance(ms);
        platform::MainLoop::instance().runFrame();
    }

    quorvent::gui::popUp::PopUpSystem& popUps() { return *game.esm().popupSystem; }

    // A scene entity at (x, y); with an image, a 32 x 64 figure whose feet are at its position.
    std::shared_ptr<quorvent::core::entity::Entity> addSpeaker(const std::string& name, double x, double y,
                                                               bool withImage = true) {
        auto entity = quorvent::tools::container::Pool::get<quorvent::core::entity::Entity>();
        entity->init(name);
        entity->add(std::make_shared<quorvent::standard::components::Position2d>())
            .get<quorvent::standard::components::Position2d>()
            ->init(x, y, 0);
        if (withImage) {
            auto display = std::make_shared<quorvent::standard::components::Display>();
            display->init(std::make_shared<quorvent::standard::components::Display::Image>(
                std::make_shared<quorvent::display::img::ImageBitmap>(
                    platform::display::BitmapData::create(32, 64, true, 0xFF000000)),
                -16, -64));
            entity->add(display);
        }
        game.engine().addEntity(entity);
        return entity;
    }

    ScopedVirtualClock clock;
    ScopedStage stage{800, 600};
    ScreensEngine game;
    Application app{Application::RecordOnly{}};
};

} // namespace testsupport
