#pragma once

#include "game/Application.h"
#include "game/GameScriptClasses.h"
#include "game/Main.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/tracker/TrackerEnums.h"
#include "game/tracker/impl/WebViewTracker.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/display/Stage.h"
#include "platform/media/StageWebView.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "quorvent/tools/container/Pool.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// The game's process-wide objects for tests of the game.
namespace testsupport::game {

// What RecordingLog::problems holds of a sample game's start: nothing where the platform has web views (the
// content's own tracker page loads, and the game plays untracked without a platform's launch), otherwise the
// tracker's failure.
inline std::string startProblems() {
    if (platform::media::StageWebView::isSupported()) {
        return "";
    }
    return "error: " + std::string(tracker::impl::WebViewTracker::notSupported) + "\n";
}

// A clean slate for one test: the asset store, the configuration's values and listeners and the object
// pools emptied, the application folder set and no application published, before and after; the game's
// script classes (the engine's with them), the tracker's enumerations and its interface symbols registered,
// as the program does.
class ScopedGameGlobals {
public:
    explicit ScopedGameGlobals(std::filesystem::path applicationFolder = {}) {
        reset();
        platform::Folders::setApplication(std::move(applicationFolder));
        GameScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
        tracker::TrackerEnums::registerAll(quorvent::scripts::enums::EnumTypes::global());
        skerrowin::fla::SymbolClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
    }
    ~ScopedGameGlobals() { reset(); }

    ScopedGameGlobals(const ScopedGameGlobals&) = delete;
    ScopedGameGlobals& operator=(const ScopedGameGlobals&) = delete;

    static void reset() {
        Application::global = nullptr;
        quorvent::assets::Assets::global().reset();
        if (auto* parameters = quorvent::standard::file::configuration::Parameters::global()) {
            parameters->init("");
        }
        quorvent::tools::container::Pool::clear();
        platform::Folders::setApplication({});
    }
};

// The game as the program starts it, on a virtual clock: the globals above, a stage of the given size and
// the application made by Main::main (the engine assembled, "init" entered, the start-up's loads asked
// for); the application leaves the stage and goes before everything else. Frames are run by the test
// (MainLoop::instance(), or a StageRunner on `stage`). Unless the test has a home of its own, the game gets
// one, so that its device cache is neither the user's nor shared with tests running beside it.
class ScopedApplication {
public:
    explicit ScopedApplication(std::filesystem::path applicationFolder = {}, int width = 800, int height = 600)
        : globals(std::move(applicationFolder)), stage(width, height), application(Main::main(*stage)) {}
    ~ScopedApplication() {
        stage->removeChild(application.get());
        application.reset();
    }

    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;

    Application& operator*() const { return *application; }
    Application* operator->() const { return application.get(); }

    // One frame at 60 a second on the virtual clock.
    void frame() const {
        clock->advance(1000.0 / 60);
        platform::MainLoop::instance().runFrame();
    }
    // Frames until `done`, at most `limit` of them; whether it came.
    bool frameUntil(const std::function<bool()>& done, int limit = 600) const {
        for (int frames = 0; frames < limit && !done(); ++frames) {
            frame();
        }
        return done();
    }

    std::unique_ptr<TempHome> home = std::getenv("QUORVENT_HOME") ? nullptr : std::make_unique<TempHome>();
    ScopedGameGlobals globals;
    ScopedVirtualClock clock;
    ScopedStage stage;
    std::shared_ptr<Application> application;
};

} // namespace testsupport::game
