#pragma once

#include "game/Application.h"
#include "platform/MainLoop.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/system/System.h"
#include "quorvent/iso/IsoEsm.h"
#include "support/FakeWebViews.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

// The game's full-screen pages without a browser.
namespace testsupport::game {

// The application's record with an engine of three systems, a stage, a virtual clock, logging recorded and
// fake pages (FakeWebViews): the newest view's page is played by the test.
//     PageFixture fixture;
//     ...show a page...
//     fixture.pageGoesTo("https://pages.test/x?closeview&success=true");
class PageFixture {
public:
    PageFixture() {
        application.skerrowinEngine = std::make_shared<quorvent::iso::IsoEsm>(&engine);
        for (std::size_t index = 0; index < systems.size(); ++index) {
            engine.addSystem(systems[index], static_cast<std::int32_t>(index));
        }
    }
    ~PageFixture() {
        settle();
        for (auto& system : systems) {
            engine.removeSystem(system);
        }
    }
    PageFixture(const PageFixture&) = delete;
    PageFixture& operator=(const PageFixture&) = delete;

    // Runs what is due now and a page call's moment later (events of the pages, page calls, objects let go).
    void settle() {
        auto& loop = platform::MainLoop::instance();
        loop.runFrame();
        clock->advance(1);
        loop.runFrame();
    }
    // Frames, a millisecond apart, until `done` holds (false when it still does not after a while of real
    // time): for loads of files.
    bool settleUntil(const std::function<bool()>& done) {
        return runUntil(platform::MainLoop::instance(), [&] {
            clock->advance(1);
            return done();
        });
    }
    // The newest page tries to open the address (a page closing itself, calling a keyword, going on).
    void pageGoesTo(const std::string& url) {
        webViews.page().navigateItself(url);
        settle();
    }
    // The newest view's address as the page got it; empty without one.
    std::string shown() const {
        return webViews.pages().empty() || webViews.page().loaded.empty() ? "" : webViews.page().loaded.back();
    }

    bool allPaused() const {
        return std::ranges::all_of(systems, [](const auto& system) { return system.isPaused(); });
    }
    bool nonePaused() const {
        return std::ranges::none_of(systems, [](const auto& system) { return system.isPaused(); });
    }

    ScopedVirtualClock clock;
    RecordingLog log;
    ScopedStage stage{800, 600};
    FakeWebViews webViews;
    quorvent::core::Engine engine;
    std::array<quorvent::core::system::System, 3> systems;
    Application application{Application::RecordOnly{}};
};

} // namespace testsupport::game
