/*
 * Follows the progress system from running units to the completion signal, with a recording screen
 * and a recording system that updates before it. Each update passes the weighted progress of the
 * units to the screen. When the last unit has finished, that update cleans up, and the next frame
 * begins by hiding the screen and signalling completion, unless new work has arrived. Both
 * recorders write down calls in order, so the tests can compare sequences.
 */
#include "quorvent/standard/loading/ProgressSystem.h"

#include "platform/display/Sprite.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "support/EcsFixtures.h"
#include "support/RecordingLoadingScreen.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::loading {
namespace {

using components::Progress;
using core::entity::Entity;
using testsupport::RecordingLoadingScreen;

class ProgressSystemTest : public ::testing::Test {
protected:
    ProgressSystemTest() {
        system.setLoadingScreen(screen);
        system.completed.add([this] { trace.push_back("completed"); });
        engine.addSystem(loading, 10);
        engine.addSystem(system, 12);
        // Attaching the screen has already recorded an "add", which the tests do not want to see.
        screen->calls.clear();
    }
    ~ProgressSystemTest() override {
        engine.removeSystem(system);
        engine.removeSystem(loading);
    }

    std::shared_ptr<Progress> addUnit(const std::string& name, double weight, bool removeOnComplete = true) {
        auto entity = std::make_shared<Entity>(name);
        auto progress = std::make_shared<Progress>();
        progress->init(weight, removeOnComplete);
        entity->add(progress);
        engine.addEntity(entity);
        return progress;
    }

    testsupport::RecordingLog log;
    // The system gets a raw pointer to this sprite, so it is declared before the system and
    // destroyed after it.
    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<RecordingLoadingScreen> screen = std::make_shared<RecordingLoadingScreen>();
    std::vector<std::string> trace;
    testsupport::ecs::RecordingSystem loading{"loading", trace};
    core::Engine engine;
    ProgressSystem system{layer.get()};
};

TEST_F(ProgressSystemTest, WithoutWorkNothingIsShownOrSignalled) {
    engine.update(0.016);
    engine.update(0.016);
    EXPECT_TRUE(screen->calls.empty());
    EXPECT_EQ(std::ranges::count(trace, "completed"), 0);
}

TEST_F(ProgressSystemTest, TheScreenGetsTheWeightedProgressOfAllUnits) {
    addUnit("half", 1)->set_progress(0.5);
    addUnit("done", 3)->set_finished(true);
    engine.update(0.016);
    // The weights count: (1 × 0.5 + 3 × 1) / (1 + 3) = 0.875. The screen is shown before it gets
    // its first value.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"show true", "update 0.875"}));
    EXPECT_DOUBLE_EQ(system.progress, 0.875);
}

TEST_F(ProgressSystemTest, CompletedComesAtTheStartOfTheFrameAfterTheLastUnitFinished) {
    auto first = addUnit("first", 1);
    auto second = addUnit("second", 1);
    first->set_finished(true);
    engine.update(0.016);
    second->set_finished(true);
    trace.clear();
    engine.update(0.016);
    // The cleaning has removed both entities, but the screen stays up and no signal has been given
    // yet.
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_TRUE(screen->shown);
    EXPECT_TRUE(log.contains("verbose", "All progress components are finished, cleaning..."));
    EXPECT_EQ(trace, std::vector<std::string>{"loading update"});
    trace.clear();
    engine.update(0.016);
    // The signal precedes the update of a system registered earlier, so it is sent at the start of
    // the frame and not from the progress system's own place in the order.
    EXPECT_EQ(trace, (std::vector<std::string>{"completed", "loading update"}));
    EXPECT_FALSE(screen->shown);
    EXPECT_TRUE(log.contains("verbose", "Dispatching completed signal..."));
    engine.update(0.016);
    EXPECT_EQ(std::ranges::count(trace, "completed"), 1);
}

TEST_F(ProgressSystemTest, AListenerAddedAfterTheCleaningRunsInThatCompletion) {
    addUnit("unit", 1)->set_finished(true);
    engine.update(0.016);
    bool heard = false;
    // Between the cleaning and the signal there is a whole frame step, and a listener registered
    // in that gap must still be called.
    system.completed.addOnce([&heard] { heard = true; });
    engine.update(0.016);
    EXPECT_TRUE(heard);
}

TEST_F(ProgressSystemTest, WorkBegunAfterTheCleaningKeepsTheCompletionWaiting) {
    addUnit("first", 1)->set_finished(true);
    engine.update(0.016);
    // Between frames, a platform callback starts more work.
    auto late = addUnit("late", 1);
    // The pending completion sees the new unit and waits. The screen stays up as well, which
    // spares the user a flicker between two batches of work.
    engine.update(0.016);
    engine.update(0.016);
    EXPECT_EQ(std::ranges::count(trace, "completed"), 0);
    EXPECT_TRUE(screen->shown);
    late->set_finished(true);
    engine.update(0.016);
    engine.update(0.016);
    EXPECT_EQ(std::ranges::count(trace, "completed"), 1);
    EXPECT_FALSE(screen->shown);
}

TEST_F(ProgressSystemTest, AUnitKeptInTheEngineCompletesOnlyOnce) {
    // With removal turned off the entity survives, but its Progress is still taken away. Otherwise
    // the finished unit would bring about a new completion in the later frames.
    auto kept = addUnit("kept", 1, false);
    kept->set_finished(true);
    for (int frame = 0; frame < 4; ++frame) {
        engine.update(0.016);
    }
    EXPECT_EQ(std::ranges::count(trace, "completed"), 1);
    auto entity = engine.getEntity("kept");
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(entity->has<Progress>());
}

TEST_F(ProgressSystemTest, TheScreenIsAskedToShowOnlyWhenItsStateDiffers) {
    screen->shown = true;
    addUnit("unit", 1);
    engine.update(0.016);
    // The screen already says it is shown, so "show true" is left out and only the progress
    // arrives.
    EXPECT_EQ(screen->calls, std::vector<std::string>{"update 0"});
}

TEST_F(ProgressSystemTest, TheMessageGoesWithEveryProgress) {
    system.loadingMessage = "Loading texts";
    addUnit("unit", 1);
    engine.update(0.016);
    EXPECT_EQ(screen->calls.back(), "update 0 Loading texts");
}

TEST_F(ProgressSystemTest, ASettingAScreenInUseAgainPutsItBackInTheLayer) {
    auto other = std::make_shared<RecordingLoadingScreen>();
    // Returns the screen that was in use and takes it out of the layer. Setting the same screen
    // again returns that screen itself and detaches it before adding it, hence "add", "remove",
    // "add".
    EXPECT_EQ(system.setLoadingScreen(other), screen);
    EXPECT_EQ(screen->container, nullptr);
    EXPECT_EQ(other->container, layer.get());
    EXPECT_EQ(system.setLoadingScreen(other), other);
    EXPECT_EQ(other->calls, (std::vector<std::string>{"add", "remove", "add"}));
    EXPECT_EQ(system.removeLoadingScreen(), other);
    EXPECT_EQ(system.getLoadingScreen(), nullptr);
}

TEST(ProgressSystemWithoutLayerTest, WarnsAndNeverShowsTheScreenButStillCompletes) {
    testsupport::RecordingLog log;
    auto screen = std::make_shared<RecordingLoadingScreen>();
    core::Engine engine;
    // Built without a layer. The warning comes from the constructor, so the log has to exist
    // already.
    ProgressSystem system;
    EXPECT_TRUE(
        log.contains("warning", "loadingLayer is null, some issues may happen if you try to show a LoadingScreen"));
    system.setLoadingScreen(screen);
    int completions = 0;
    system.completed.add([&completions] { ++completions; });
    engine.addSystem(system, 12);
    auto entity = std::make_shared<Entity>("unit");
    entity->add(std::make_shared<Progress>());
    engine.addEntity(entity);
    engine.update(0.016);
    entity->get<Progress>()->set_finished(true);
    engine.update(0.016);
    engine.update(0.016);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(std::ranges::count(screen->calls, "show true"), 0);
    // The first recorded call is an update: without a layer the screen was not added when it was
    // set, though it is still fed progress.
    EXPECT_EQ(screen->calls.front(), "update 0");
    // The system is a local declared after the engine and is destroyed first, so it must be
    // unregistered here.
    engine.removeSystem(system);
}

} // namespace
} // namespace quorvent::standard::loading
