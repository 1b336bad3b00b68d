#pragma once

#include "game/Application.h"
#include "game/GameEngine.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"

#include <memory>
#include <string>

// The game's engine in its "game" state on an 800 x 600 stage, reached through the application's record
// as the game's screens reach it, with the interface symbols registered and their art read from the
// sample content (QUORVENT_CONTENT).
namespace testsupport {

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
    GameEngine game;
    Application app;
};

} // namespace testsupport
