#include "quorvent/standard/scripts/components/ModuleScript.h"

#include "quorvent/core/Engine.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/RecordingLog.h"
#include "support/ScriptEngine.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::scripts::components {
namespace {

constexpr const char* hall = R"(<Module name="Hall">
  <Actions><Object descriptor="quorvent.scripts.actions.standard.Empty"><GraphicNode id="e"/></Object></Actions>
  <Values><Object descriptor="quorvent.scripts.functionString.StringValue" id="door" scope="TEMP" value="door"/></Values>
  <Triggers>
    <Object descriptor="Click"><GraphicNode id="t"><Parameters>
      <Parameter index="0" id="door"/><Parameter index="1" id="e"/></Parameters></GraphicNode></Object>
  </Triggers>
</Module>)";

constexpr const char* broken = R"(<Module name="Hall"><Actions>
  <Object descriptor="no.Such"><GraphicNode id="e"/></Object></Actions></Module>)";

class ModuleScriptTest : public ::testing::Test {
protected:
    void parse(ModuleScript& module, core::Engine& engine) {
        module.parse(
            engine, &world.library, nullptr, nullptr, nullptr, [this] { calls.push_back("ready"); },
            [this](const std::string& reason) { calls.push_back(reason); });
    }

    testsupport::RecordingLog log;
    testsupport::scripts::ScriptEngine world;
    pugi::xml_document document;
    std::vector<std::string> calls;
};

TEST_F(ModuleScriptTest, AModuleParsesOverFramesAndIsReadyOnceTheProgressSystemCompletes) {
    ModuleScript module(testsupport::parseXml(document, hall));
    parse(module, world.engine);
    EXPECT_NE(world.engine.getEntity("module-Hall-parsing"), nullptr);
    EXPECT_FALSE(module.hasTrigger("door", "Click"));

    const int frames = world.framesUntil([&] { return module.ready; });
    EXPECT_GT(frames, 2);
    EXPECT_EQ(calls, std::vector<std::string>{"ready"});
    EXPECT_EQ(world.engine.getEntity("module-Hall-parsing"), nullptr);
    EXPECT_TRUE(module.hasTrigger("door", "Click"));
    EXPECT_FALSE(module.hasTrigger("door", "Standard"));
    EXPECT_EQ(module.getInstanceWithTrigger(), std::vector<std::string>{"door"});

    std::shared_ptr<quorvent::scripts::actions::Action> finished;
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
    engine.addSystem(parsing, 11);
    {
        ModuleScript module(testsupport::parseXml(document, hall));
        parse(module, engine);
        for (int frame = 0; frame < 10 && !module.ready; ++frame) {
            engine.update(0.016);
        }
        EXPECT_TRUE(module.ready);
        EXPECT_EQ(calls, std::vector<std::string>{"ready"});
    }
    engine.removeAllEntities();
    engine.removeSystem(parsing);
}

TEST_F(ModuleScriptTest, AModuleThatFailedIsNeverReady) {
    ModuleScript module(testsupport::parseXml(document, broken));
    parse(module, world.engine);
    world.framesUntil([&] { return world.engine.getEntity("module-Hall-parsing") == nullptr; });
    world.frame();
    EXPECT_EQ(calls, std::vector<std::string>{"Module Hall failed at parsing : ERROR in loading Script from the "
                                              "Tramvelde's xml => an object couldn't be created because the class "
                                              "no.Such was not found"});
    EXPECT_FALSE(module.ready);
}

TEST_F(ModuleScriptTest, DeletingAModuleWhileItParsesStopsItsParseAndItsListeners) {
    ModuleScript module(testsupport::parseXml(document, hall));
    parse(module, world.engine);
    world.frame();
    module.deleteModule();
    world.framesUntil([&] { return world.engine.getEntity("module-Hall-parsing") == nullptr; });
    world.frame();
    world.frame();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(module.ready);
    EXPECT_FALSE(module.hasTrigger("door", "Click"));

    // Parsed again, it is ready as usual.
    parse(module, world.engine);
    world.framesUntil([&] { return module.ready; });
    EXPECT_EQ(calls, std::vector<std::string>{"ready"});
}

} // namespace
} // namespace quorvent::standard::scripts::components
