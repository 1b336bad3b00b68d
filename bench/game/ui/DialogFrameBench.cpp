// Whole frames of the game in the sample world's first scene with a dialog line over the guard and a
// choice of three answers open, against the same frames with the pop-up layer hidden (the scene alone is
// drawn; the bubble's following of its speaker, a few microseconds, still runs), in turns. Each frame runs
// the engine's "game" state once and draws the stage into an 800 x 600 picture, as the headless game does.
#include "game/Application.h"
#include "game/GameScriptClasses.h"
#include "game/dialog/DialogSequence.h"
#include "game/dialog/Replique.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/tracker/TrackerEnums.h"
#include "game/ui/DialogBubbleChoicePopup.h"
#include "game/ui/DialogPopUp.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/app/StageRunner.h"
#include "platform/display/Stage.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The game playing in the sample world, reached through the application's record as the screens reach it.
class PlayingGame {
public:
    PlayingGame() {
        quorvent::assets::Assets::global().reset();
        quorvent::tools::container::Pool::clear();
        platform::Folders::setApplication(QUORVENT_CONTENT);
        auto& registry = quorvent::tools::factory::ClassRegistry::global();
        // As the program does: the scenario's game actions and the tracker's types.
        GameScriptClasses::registerAll(registry);
        tracker::TrackerEnums::registerAll(quorvent::scripts::enums::EnumTypes::global());
        skerrowin::fla::SymbolClasses::registerAll(registry);
        stage.setSize(800, 600);
        // The application starts loading as it is made: after the folder and the classes.
        app = std::make_unique<Application>();
        for (int i = 0; i < 600 && !app->playing(); ++i) {
            frame();
        }
    }
    ~PlayingGame() {
        app->skerrowinEngine->engine->removeAllEntities();
        frame();
        app.reset();
        quorvent::assets::Assets::global().reset();
        platform::Folders::setApplication({});
        quorvent::tools::container::Pool::clear();
    }
    PlayingGame(const PlayingGame&) = delete;
    PlayingGame& operator=(const PlayingGame&) = delete;

    void frame() {
        clock->advance(1000.0 / 60);
        runner.run(1);
    }

    void openDialogAndChoice() {
        auto lines = std::make_shared<dialog::DialogSequence::Repliques>();
        lines->push_back(std::make_shared<dialog::Replique>("guard", "Halt! Nobody passes the gate without a key."));
        app->skerrowinEngine->popupSystem->add(
            std::make_shared<ui::DialogPopUp>(std::make_shared<dialog::DialogSequence>(lines), nullptr));
        auto choice = std::make_shared<ui::DialogBubbleChoicePopup>("What do you answer?");
        for (const char* answer : {"I have the key.", "I will look for it.", "Goodbye."}) {
            choice->addChoice(answer, nullptr);
        }
        app->skerrowinEngine->popupSystem->add(choice);
    }

    void showPopUps(bool shown) { app->skerrowinEngine->layerSystem->get("popuplayer")->layer->setVisible(shown); }

    testsupport::TempHome home;
    testsupport::ScopedVirtualClock clock;
    platform::display::Stage stage;
    std::unique_ptr<Application> app;
    platform::app::StageRunner runner{stage, platform::MainLoop::instance()};
};

void BM_DialogAndChoiceFrame(benchmark::State& state) {
    PlayingGame playing;
    if (!playing.app->playing()) {
        state.SkipWithError(("the sample world did not start: " +
                             playing.app->startFailure().value_or("still starting after 600 frames"))
                                .c_str());
        return;
    }
    playing.openDialogAndChoice();
    if (playing.app->skerrowinEngine->popupSystem->currentPopUp() == nullptr) {
        state.SkipWithError("the pop-ups did not open");
        return;
    }
    // Every picture drawn once before measuring, as in a running game.
    for (int i = 0; i < 10; ++i) {
        playing.frame();
    }
    benchsupport::Turns turns;
    for (auto _ : state) {
        state.SetIterationTime(turns.run(
            [&] {
                playing.showPopUps(true);
                playing.frame();
            },
            [&] {
                playing.showPopUps(false);
                playing.frame();
            }));
    }
    state.counters["x_plain_scene"] = turns.ratio();
}
BENCHMARK(BM_DialogAndChoiceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
