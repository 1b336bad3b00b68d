/*
 * Checks that an engine runs the systems of the named state it is in. A test registers states that
 * hold systems with priorities, moves between them with changeState or goToState, then compares
 * the trace, where recording systems note being added, updated and removed, with the engine's
 * system list read in run order. Setup writes to the trace as well, so it is cleared where earlier
 * entries would get in the way. Refused requests are checked through the log recorder. The last
 * test uses a state alone, without an engine.
 */
#include "quorvent/core/fsm/engine/EngineStateMachine.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/fsm/engine/EngineState.h"
#include "quorvent/core/system/ISystemProvider.h"
#include "support/EcsFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::core::fsm::engine {
namespace {

using testsupport::ecs::RecordingSystem;

// Members are built in the order they are declared and destroyed in reverse. The trace must come
// before the systems, since make() passes it to them, and the engine before the machine
// constructed on it.
class EngineStateMachineTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingSystem> make(const std::string& name) {
        return std::make_shared<RecordingSystem>(name, trace);
    }

    // Name:priority in run order.
    std::vector<std::string> running() const {
        std::vector<std::string> result;
        // Follows the list's own next pointers, so the result is in the engine's order. The
        // static_cast is not checked at run time: a system of another class in the engine would
        // make it undefined behaviour.
        for (auto* system = engine.systems().head(); system != nullptr; system = system->next) {
            result.push_back(static_cast<RecordingSystem*>(system)->name + ":" + std::to_string(system->priority));
        }
        return result;
    }

    testsupport::RecordingLog log;
    std::vector<std::string> trace;
    Engine engine;
    EngineStateMachine esm{engine};
    std::shared_ptr<RecordingSystem> loading = make("loading");
    std::shared_ptr<RecordingSystem> layers = make("layers");
    std::shared_ptr<RecordingSystem> splash = make("splash");
    std::shared_ptr<RecordingSystem> input = make("input");
    std::shared_ptr<RecordingSystem> render = make("render");
};

TEST_F(EngineStateMachineTest, TheFirstChangeAddsTheStatesSystemsInTheOrderTheyWereAdded) {
    esm.createState("init")->addInstance(loading, 10).addInstance(layers, 20).addInstance(splash, 10);
    std::vector<std::string> changes;
    esm.stateChanged.add([&](const std::string& name) { changes.push_back(name); });

    esm.changeState("init");
    EXPECT_EQ(trace, (std::vector<std::string>{"loading added", "layers added", "splash added"}));
    // Run order differs from the order of adding: splash came last, but its 10 puts it before
    // layers at 20 and behind loading, which has the same 10 and was added earlier.
    EXPECT_EQ(running(), (std::vector<std::string>{"loading:10", "splash:10", "layers:20"}));
    EXPECT_EQ(changes, std::vector<std::string>{"init"});
    EXPECT_EQ(esm.currentState()->name(), "init");
}

TEST_F(EngineStateMachineTest, AChangeSwapsOnlyTheSystemsTheStatesDoNotShare) {
    esm.createState("init")->addInstance(loading, 10).addInstance(layers, 20).addInstance(splash, 30);
    esm.createState("game")
        ->addInstance(loading, 10)
        .addInstance(input, 0)
        .addInstance(layers, 20)
        .addInstance(render, 80);
    esm.changeState("init");
    // Paused before it leaves, so the end of the test can show that neither leaving nor coming
    // back resumes it.
    splash->pause();
    trace.clear();

    esm.changeState("game");
    EXPECT_EQ(trace, (std::vector<std::string>{"splash removed", "input added", "render added"}));
    EXPECT_EQ(running(), (std::vector<std::string>{"input:0", "loading:10", "layers:20", "render:80"}));

    trace.clear();
    esm.changeState("init");
    // Going back removes game's own systems in reverse, render before input, although input was
    // added first.
    EXPECT_EQ(trace, (std::vector<std::string>{"render removed", "input removed", "splash added"}));
    EXPECT_TRUE(splash->isPaused());
}

TEST_F(EngineStateMachineTest, TheOldStatesOwnSystemsLeaveNewestFirst) {
    esm.createState("init")->addInstance(loading, 1).addInstance(layers, 2).addInstance(splash, 3);
    esm.createState("empty");
    esm.changeState("init");
    trace.clear();
    esm.changeState("empty");
    EXPECT_EQ(trace, (std::vector<std::string>{"splash removed", "layers removed", "loading removed"}));
    EXPECT_TRUE(engine.systems().empty());
}

TEST_F(EngineStateMachineTest, ASharedSystemTakesThePriorityOfTheStateEntered) {
    esm.createState("init")->addInstance(loading, 10).addInstance(layers, 20);
    esm.createState("game")->addInstance(layers, 5).addInstance(loading, 10);
    esm.changeState("init");
    esm.changeState("game");
    // Layers stays in the engine but drops from 20 to 5, so it must also move in the list, ahead
    // of loading's 10.
    EXPECT_EQ(running(), (std::vector<std::string>{"layers:5", "loading:10"}));
}

TEST_F(EngineStateMachineTest, GoToStateOutsideAnUpdateChangesBeforeReturning) {
    esm.createState("init")->addInstance(loading, 10);
    std::vector<std::string> changes;
    esm.stateChanged.add([&](const std::string& name) { changes.push_back(name); });
    esm.goToState("init");
    EXPECT_EQ(changes, std::vector<std::string>{"init"});
    EXPECT_EQ(running(), std::vector<std::string>{"loading:10"});
}

TEST_F(EngineStateMachineTest, GoToStateDuringAnUpdateWaitsForTheUpdateToComplete) {
    esm.createState("init")->addInstance(loading, 10).addInstance(splash, 20);
    esm.createState("game")->addInstance(loading, 10).addInstance(render, 20);
    esm.changeState("init");
    loading->onUpdate = [&] {
        // Both states share loading, so this callback runs in the second update too. The test on
        // the state's name keeps it from asking for game again once game is current.
        if (esm.currentState()->name() == "init") {
            esm.goToState("game");
        }
    };
    engine.updateStart.add([&] { trace.push_back("start " + esm.currentState()->name()); });
    trace.clear();

    engine.update(0.1);
    // Splash still updates after the request, because the change waits until the systems have run;
    // only then is it swapped for render. The next update's start entry already reads game.
    EXPECT_EQ(trace, (std::vector<std::string>{"start init", "loading update", "splash update", "splash removed",
                                               "render added"}));
    trace.clear();
    engine.update(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"start game", "loading update", "render update"}));
}

TEST_F(EngineStateMachineTest, OfSeveralRequestsDuringOneUpdateTheLastWins) {
    esm.createState("init")->addInstance(loading, 10);
    esm.createState("game")->addInstance(render, 10);
    esm.createState("menu")->addInstance(input, 10);
    esm.changeState("init");
    std::vector<std::string> changes;
    esm.stateChanged.add([&](const std::string& name) { changes.push_back(name); });
    loading->onUpdate = [&] {
        esm.goToState("game");
        esm.goToState("menu");
    };

    engine.update(0.1);
    EXPECT_EQ(changes, std::vector<std::string>{"menu"});
    EXPECT_EQ(running(), std::vector<std::string>{"input:10"});
    // Nothing may stay connected once the request is carried out, or a listener would run again at
    // the end of later updates.
    EXPECT_EQ(engine.updateComplete.numListeners(), 0);
}

TEST_F(EngineStateMachineTest, AChangeToTheCurrentOrAnUnknownStateChangesNothing) {
    esm.createState("init")->addInstance(loading, 10);
    esm.changeState("init");
    int changes = 0;
    esm.stateChanged.add([&](const std::string&) { ++changes; });
    trace.clear();

    esm.changeState("init");
    esm.changeState("nowhere");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(esm.currentState()->name(), "init");
    EXPECT_TRUE(log.contains("warning", "The actual state is already init. Nothing changes."));
    EXPECT_TRUE(log.contains("warning", "They are no state nowhere. Nothing changes."));
    // Stops the test on failure, because the lines below index two entries. They are in call
    // order: the repeated state, then the unknown one.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].flag1, "esm");
    EXPECT_EQ(log.entries()[1].flag1, "engine");
    EXPECT_EQ(log.entries()[0].className, "quorvent.core.fsm.engine.EngineStateMachine");
}

TEST_F(EngineStateMachineTest, StatesAreKeptByNameAndNeverTwice) {
    auto init = esm.createState("init");
    // Marks this object: the provider count of one further down shows that the refused duplicates
    // neither replaced the state nor emptied it.
    init->addInstance(loading);
    EXPECT_EQ(esm.createState("init"), nullptr);
    esm.addState(std::make_shared<EngineState>("init"))
        .addState(nullptr)
        .addState(std::make_shared<EngineState>("game"));

    EXPECT_EQ(esm.getState("init"), init);
    EXPECT_EQ(init->providers().size(), 1u);
    EXPECT_TRUE(esm.hasState("game"));
    EXPECT_FALSE(esm.hasState("menu"));
    EXPECT_EQ(esm.getState("menu"), nullptr);
    EXPECT_TRUE(log.contains("error", "Can't create the basic state init because it already exists."));
    EXPECT_TRUE(log.contains("warning", "Can't add the state \"init\", because it already exists."));
    EXPECT_TRUE(log.contains("warning", "Can't add a null state."));
    EXPECT_TRUE(log.contains("error", "The state machine have no state :menu"));
    // One entry each for the repeated createState, the repeated addState, the null state and
    // getState for menu. The hasState calls log nothing.
    EXPECT_EQ(log.entries().size(), 4u);
}

TEST_F(EngineStateMachineTest, AMachineGoneBeforeItsRequestIsCarriedOutLeavesNothingBehind) {
    esm.createState("init")->addInstance(loading, 10);
    esm.changeState("init");
    auto shortLived = std::make_unique<EngineStateMachine>(engine);
    shortLived->createState("other");
    // The machine is destroyed while its request still waits, so a connection that outlived it
    // would call into a dead object when the update completes. The callback can run just once: a
    // second update would call goToState through an empty pointer.
    loading->onUpdate = [&] {
        shortLived->goToState("other");
        shortLived.reset();
    };
    engine.update(0.1);
    EXPECT_EQ(engine.updateComplete.numListeners(), 0);
}

// A provider of its own kind, standing for the same system as an instance provider of it.
class NamedProvider : public system::ISystemProvider {
public:
    NamedProvider(std::shared_ptr<system::System> system, std::int32_t priority)
        : m_system(std::move(system)), m_priority(priority) {}
    std::shared_ptr<system::System> getSystem() const override { return m_system; }
    std::int32_t getPriority() const override { return m_priority; }
    // The system's address is the identity, so providers of different classes that hold the same
    // system count as one. With a null system the identifier is null too.
    const void* getIdentifier() const override { return m_system.get(); }

private:
    std::shared_ptr<system::System> m_system;
    std::int32_t m_priority;
};

TEST_F(EngineStateMachineTest, ProvidersAreMatchedByIdentifier) {
    esm.createState("init")->addInstance(layers, 20);
    esm.createState("game")->addProvider(std::make_shared<NamedProvider>(layers, 20)).addProvider(nullptr);
    esm.changeState("init");
    trace.clear();
    esm.changeState("game");
    // Layers comes from an instance provider in init and a NamedProvider in game; the identifiers
    // agree and both priorities are 20, so it is neither removed nor added.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.contains("error", "Can't add a null ISystemProvider. Aborted."));
}

TEST_F(EngineStateMachineTest, AProviderWithoutASystemIsSkippedWithAWarning) {
    esm.createState("init")->addProvider(std::make_shared<NamedProvider>(nullptr, 3)).addInstance(loading, 10);
    esm.changeState("init");
    esm.createState("empty");
    esm.changeState("empty");
    EXPECT_TRUE(log.contains("warning", "The state init has a provider without a system."));
    EXPECT_EQ(trace, (std::vector<std::string>{"loading added", "loading removed"}));
}

TEST(EngineStateTest, SystemsGivenAtConstructionGetPrioritiesFromOne) {
    testsupport::RecordingLog log;
    std::vector<std::string> trace;
    std::vector<std::shared_ptr<system::System>> systems = {std::make_shared<RecordingSystem>("a", trace), nullptr,
                                                            std::make_shared<RecordingSystem>("b", trace),
                                                            std::make_shared<RecordingSystem>("c", trace)};
    EngineState state("init", systems);
    std::vector<std::int32_t> priorities;
    for (const auto& provider : state.providers()) {
        priorities.push_back(provider->getPriority());
    }
    // The priority follows the position in the vector, counted from one. The null in second place
    // is left out but uses up 2, so the systems after it get 3 and 4.
    EXPECT_EQ(priorities, (std::vector<std::int32_t>{1, 3, 4}));
    EXPECT_TRUE(log.contains("warning", "Can't add a SystemProviderInstance for a null system."));
    EXPECT_EQ(log.entries()[0].className, "quorvent.core.fsm.engine.EngineState");
}

} // namespace
} // namespace quorvent::core::fsm::engine
