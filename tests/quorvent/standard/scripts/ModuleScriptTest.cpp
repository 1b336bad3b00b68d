/*
 * Exercises a module from its XML element to running actions: the module is built on the element,
 * parsed over engine frames, asked to execute triggers, then deleted and at times parsed again.
 * The fixture's parse sends both outcomes into one list, so a test reads what was answered, and
 * how often, from calls. Since nothing is ready when parse returns, tests run frames until the
 * module is ready or the engine no longer holds the entity "module-Hall-parsing". Deleting a
 * module must stop a running parse, yet leave actions that already run to finish.
 */
#include "quorvent/standard/scripts/components/ModuleScript.h"

#include "quorvent/core/Engine.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"
#include "support/ScriptEngine.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::scripts::components {
namespace {

// In a Click trigger, parameter 0 is the value listened to and parameter 1 the action to run, so a
// click on "door" runs "e".
constexpr const char* hall = R"(<Module name="Hall">
  <Actions><Object descriptor="quorvent.scripts.actions.standard.Empty"><GraphicNode id="e"/></Object></Actions>
  <Values><Object descriptor="quorvent.scripts.functionString.StringValue" id="door" scope="TEMP" value="door"/></Values>
  <Triggers>
    <Object descriptor="Click"><GraphicNode id="t"><Parameters>
      <Parameter index="0" id="door"/><Parameter index="1" id="e"/></Parameters></GraphicNode></Object>
  </Triggers>
</Module>)";

// No class is registered as no.Such, so the only action can't be created and the parse fails.
constexpr const char* broken = R"(<Module name="Hall"><Actions>
  <Object descriptor="no.Such"><GraphicNode id="e"/></Object></Actions></Module>)";

class ModuleScriptTest : public ::testing::Test {
protected:
    // Readiness is recorded as "ready" and failure as its reason text, so comparing calls with a
    // one-element list also proves that the other callback stayed silent.
    void parse(ModuleScript& module, core::Engine& engine) {
        module.parse(
            engine, &world.library, nullptr, nullptr, nullptr, [this] { calls.push_back("ready"); },
            [this](const std::string& reason) { calls.push_back(reason); });
    }

    testsupport::RecordingLog log;
    testsupport::scripts::ScriptEngine world;
    // A pugi node is only a handle into its document, so the document has to outlive the modules,
    // which the tests hold as locals.
    pugi::xml_document document;
    std::vector<std::string> calls;
};

TEST_F(ModuleScriptTest, AModuleParsesOverFramesAndIsReadyOnceTheProgressSystemCompletes) {
    ModuleScript module(testsupport::parseXml(document, hall));
    parse(module, world.engine);
    EXPECT_NE(world.engine.getEntity("module-Hall-parsing"), nullptr);
    EXPECT_FALSE(module.hasTrigger("door", "Click"));

    const int frames = world.framesUntil([&] { return module.ready; });
    // At least three frames are needed, which shows that the work is spread out and not done in
    // one update.
    EXPECT_GT(frames, 2);
    EXPECT_EQ(calls, std::vector<std::string>{"ready"});
    EXPECT_EQ(world.engine.getEntity("module-Hall-parsing"), nullptr);
    EXPECT_TRUE(module.hasTrigger("door", "Click"));
    // The trigger type has to match as well as the value: "door" is known, but only for Click.
    EXPECT_FALSE(module.hasTrigger("door", "Standard"));
    EXPECT_EQ(module.getInstanceWithTrigger(), std::vector<std::string>{"door"});

    std::shared_ptr<quorvent::scripts::actions::Action> finished;
    // No frame runs between this call and the check of finished, so an Empty action has to
    // complete inside execute.
    EXPECT_TRUE(module.execute("door", "Click", [&](const auto& action) { finished = action; }));
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->getNodeId(), "e");
    EXPECT_FALSE(module.execute("door", "Standard"));

    module.start();
    EXPECT_TRUE(log.contains("info", "Starting module \"Hall\"."));
    module.deleteModule();
    EXPECT_FALSE(module.ready);
    EXPECT_FALSE(module.hasTrigger("door", "Click"));
}

TEST_F(ModuleScriptTest, WithoutAProgressSystemTheParserItselfReadiesTheModule) {
    core::Engine engine;
    loading::ParsingSystem parsing;
    // This engine gets a parsing system and nothing that tracks progress, so the end of the parser
    // alone has to make the module ready.
    engine.addSystem(parsing, 11);
    {
        ModuleScript module(testsupport::parseXml(document, hall));
        parse(module, engine);
        // The cap of ten frames turns a parse that never ends into a failed expectation instead of
        // an endless loop.
        for (int frame = 0; frame < 10 && !module.ready; ++frame) {
            engine.update(0.016);
        }
        EXPECT_TRUE(module.ready);
        EXPECT_EQ(calls, std::vector<std::string>{"ready"});
    }
    engine.removeAllEntities();
    // Declared after the engine, the parsing system is destroyed first, so it is taken out while
    // both still exist.
    engine.removeSystem(parsing);
}

TEST_F(ModuleScriptTest, AModuleThatFailedIsNeverReady) {
    ModuleScript module(testsupport::parseXml(document, broken));
    parse(module, world.engine);
    // Waiting for ready would be pointless here, so the end is recognised by the parsing entity's
    // removal; one more frame leaves room for a late second answer.
    world.framesUntil([&] { return world.engine.getEntity("module-Hall-parsing") == nullptr; });
    world.frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Module Hall failed at parsing : ERROR in loading the scenario => an "
                                              "object couldn't be created because the class "
                                              "no.Such was not found"});
    EXPECT_FALSE(module.ready);
}

TEST_F(ModuleScriptTest, DeletingAModuleWhileItParsesStopsItsParseAndItsListeners) {
    ModuleScript module(testsupport::parseXml(document, hall));
    parse(module, world.engine);
    world.frame();
    // One frame has run, so the parse is under way; stopping it is reported through the failure
    // callback rather than passed over in silence.
    module.deleteModule();
    world.framesUntil([&] { return world.engine.getEntity("module-Hall-parsing") == nullptr; });
    // If a listener of the stopped parse were still attached, it could answer in these frames and
    // add a second entry to calls.
    world.frame();
    world.frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Module Hall failed at parsing : its parse was stopped before it ended"});
    calls.clear();
    EXPECT_FALSE(module.ready);
    EXPECT_FALSE(module.hasTrigger("door", "Click"));

    // Parsed again, it is ready as usual.
    parse(module, world.engine);
    world.framesUntil([&] { return module.ready; });
    EXPECT_EQ(calls, std::vector<std::string>{"ready"});
}

TEST_F(ModuleScriptTest, WhatAnEarlierParseMadeGoesOnceNothingOfItRuns) {
    // Start runs "seq", which waits for the 1000 of "second" and then traces "door"; Click runs
    // "e", which ends at once. One action thus outlasts its module's deletion and the other
    // doesn't.
    ModuleScript module(testsupport::parseXml(document, R"(<Module name="Hall">
      <Actions>
        <Object descriptor="quorvent.scripts.actions.container.DoAllSequentially">
          <GraphicNode id="seq"><Parameters><Parameter index="0" isArray="true">
            <ArrayParameter index="0" id="wait"/><ArrayParameter index="1" id="late"/></Parameter></Parameters></GraphicNode>
        </Object>
        <Object descriptor="quorvent.scripts.actions.standard.Wait">
          <GraphicNode id="wait"><Parameters><Parameter index="0" id="second"/></Parameters></GraphicNode>
        </Object>
        <Object descriptor="quorvent.scripts.actions.standard.Trace">
          <GraphicNode id="late"><Parameters><Parameter index="0" isArray="true">
            <ArrayParameter index="0" id="door"/></Parameter></Parameters></GraphicNode>
        </Object>
        <Object descriptor="quorvent.scripts.actions.standard.Empty"><GraphicNode id="e"/></Object>
      </Actions>
      <Values>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="door" scope="TEMP" value="door"/>
        <Object descriptor="quorvent.scripts.functionFloat.FloatValue" id="second" scope="TEMP" value="1000"/>
      </Values>
      <Triggers>
        <Object descriptor="Start"><GraphicNode id="t1"><Parameters><Parameter index="0" id="seq"/></Parameters></GraphicNode></Object>
        <Object descriptor="Click"><GraphicNode id="t2"><Parameters>
          <Parameter index="0" id="door"/><Parameter index="1" id="e"/></Parameters></GraphicNode></Object>
      </Triggers>
    </Module>)"));
    testsupport::ScopedVirtualClock clock;
    // Weak pointers watch the actions without keeping them alive; shared ones would make the
    // expiry checks fail.
    std::weak_ptr<quorvent::scripts::actions::Action> click;
    std::weak_ptr<quorvent::scripts::actions::Action> start;
    // Round 0 leaves a sequence waiting, round 1 runs an action that ends, and round 2 only parses
    // and deletes, so that leftovers of the earlier rounds can go.
    for (int round = 0; round < 3; ++round) {
        parse(module, world.engine);
        world.framesUntil([&] { return module.ready; });
        ASSERT_TRUE(module.ready);
        if (round == 0) {
            module.execute("Start", "Start", [&](const auto& action) { start = action; });
        } else if (round == 1) {
            module.execute("door", "Click", [&](const auto& action) { click = action; });
        }
        module.deleteModule();
        world.frame();
    }
    // The clicked action has gone with its parse; the first parse's sequence goes on to its end, then goes too.
    EXPECT_TRUE(click.expired());
    EXPECT_EQ(log.count("verbose", "trace script : door"), 0u);
    // Exactly the length of the wait, so the next frame ends it and the trace comes once, although
    // the module was deleted three times.
    clock->advance(1000);
    world.frame();
    EXPECT_EQ(log.count("verbose", "trace script : door"), 1u);
    // The sequence still exists in the frame that ends it and is released in the following one.
    EXPECT_FALSE(start.expired());
    world.frame();
    EXPECT_TRUE(start.expired());
}

} // namespace
} // namespace quorvent::standard::scripts::components
