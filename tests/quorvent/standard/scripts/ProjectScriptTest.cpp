/*
 * Checks what a project does with its scenario element: it sorts global values by scope, vets the
 * external files it lists, reads external variables from a table, changes its current module and
 * parses further modules as global ones. Scenarios are assembled from small text pieces, and each
 * project is prepared before a test uses it. Module changes finish over later frames, so tests run
 * the engine until they are done. Many results are read from the recorded log, because calls such
 * as startModule report there what they could not do.
 */
#include "quorvent/standard/scripts/components/ProjectScript.h"

#include "quorvent/scripts/ScriptEnums.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "support/RecordingLog.h"
#include "support/ScriptEngine.h"
#include "support/ScriptTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::scripts::components {
namespace {

// The Start trigger traces the given word, so the log line "trace script : " plus that word tells
// which module element really ran. Name and word are pasted in unescaped and must be valid XML
// text.
std::string module(const std::string& name, const std::string& word) {
    return R"(<Module name=")" + name + R"("><Actions><Object descriptor="quorvent.scripts.actions.standard.Trace">
      <GraphicNode id="tr"><Parameters><Parameter index="0" isArray="true"><ArrayParameter index="0" id="w"/>
      </Parameter></Parameters></GraphicNode></Object></Actions>
      <Values><Object descriptor="quorvent.scripts.functionString.StringValue" id="w" scope="TEMP" value=")" +
           word + R"("/></Values>
      <Triggers><Object descriptor="Start"><GraphicNode id="t"><Parameters><Parameter index="0" id="tr"/>
      </Parameters></GraphicNode></Object></Triggers></Module>)";
}

class ProjectScriptTest : public ::testing::Test {
protected:
    // The content is wrapped in a one-project scenario and the first project is taken without a
    // check, so attributes and content have to form XML that yields one.
    std::shared_ptr<ProjectScript> project(const std::string& attributes, const std::string& content) {
        auto projects =
            world.addScenario("<Scenario><Project name=\"P\" " + attributes + ">" + content + "</Project></Scenario>");
        projects.front()->prepare();
        return projects.front();
    }

    void changeTo(ProjectScript& target, const std::string& name) {
        target.changeModule(
            world.engine, &world.library, name, [this] { calls.push_back("ready"); },
            [this](const std::string& reason) { calls.push_back(reason); });
        // The current module is looked up anew for each check, because the change may have
        // replaced it. If it is ready already, the wait has nothing to do.
        world.framesUntil([&] { return target.getCurrentModule()->ready; });
    }

    testsupport::RecordingLog log;
    testsupport::scripts::ScriptEngine world;
    std::vector<std::string> calls;
};

TEST_F(ProjectScriptTest, PrepareSortsValuesAndListsOnlyTablesInsideTheContentFolder) {
    // The leading, doubled and trailing semicolons give empty entries, which are passed over. Of
    // the six names left, a.csv and b.json are accepted and the other four are refused, each with
    // its own reason.
    auto p = project(R"(externalResources=";a.csv;;b.json;../up.csv;http://host/x.csv;/abs.csv;notes.txt;")",
                     R"(<GlobalValues>
        <Object descriptor="quorvent.scripts.functionInt.IntValue" id="g" name="g" value="1" scope="GLOBAL"/>
        <Object descriptor="quorvent.scripts.functionInt.IntValue" id="e" name="e" value="2" scope="EXTERN"/>
        <Object descriptor="quorvent.scripts.functionInt.IntValue" id="n" name="n" value="3"/>
      </GlobalValues>)" + module("A", "a") +
                         module("B", "b") + module("A", "second a"));

    EXPECT_NE(p->globalVars->getById("g"), nullptr);
    // An EXTERN value is kept apart from the global ones, so looking it up among those finds
    // nothing.
    EXPECT_EQ(p->globalVars->getById("e"), nullptr);
    EXPECT_EQ(p->externVars->getById("e")->toInt(), 2);
    // A value without a scope is sorted in with the external ones.
    EXPECT_EQ(p->externVars->getByName("n")->toInt(), 3);
    EXPECT_FALSE(p->hasExternalVarFilesToLoad());
    // The second module named "A" replaces the first and adds no further name.
    EXPECT_EQ(p->getModulesNames(), (std::vector<std::string>{"A", "B"}));
    for (const char* refused : {"\"../up.csv\" of project \"P\" is refused : parent folder in path",
                                "\"http://host/x.csv\" of project \"P\" is refused : scheme or drive in path",
                                "\"/abs.csv\" of project \"P\" is refused : absolute path",
                                "\"notes.txt\" of project \"P\" is refused : not a CSV or JSON table"}) {
        EXPECT_TRUE(log.contains("error", std::string("The external resource ") + refused)) << refused;
    }
    // Both accepted tables are still absent from the library; once a.csv and b.json are added,
    // nothing is left to load, so refused names don't hold the project up.
    EXPECT_TRUE(p->hasExternalResourcesToLoad(world.library));
    testsupport::scripts::addTable(world.library, "a.csv", "Id;x\n");
    testsupport::scripts::addTable(world.library, "b.json", "Id;x\n");
    EXPECT_FALSE(p->hasExternalResourcesToLoad(world.library));

    // The first module element is the default, the later one of a name the one parsed.
    changeTo(*p, "");
    EXPECT_EQ(p->getCurrentModule()->name, "A");
    p->startModule();
    EXPECT_TRUE(log.contains("verbose", "trace script : second a"));

    p->dispose();
    EXPECT_FALSE(p->prepared);
    EXPECT_EQ(p->getCurrentModule(), nullptr);
    // After dispose there is no list at all, which differs from an empty list of names.
    EXPECT_FALSE(p->getModulesNames());
    // Without a current module the call only logs, so it may be made at any time after dispose.
    p->startModule();
    EXPECT_TRUE(log.contains("info", "Current module doesn't exists."));
}

TEST_F(ProjectScriptTest, ExternalVariablesComeFromTheirTable) {
    auto p = project(R"(externalResources="" externalVarFiles="vars.csv")", module("A", "a"));
    EXPECT_TRUE(p->hasExternalVarFilesToLoad());
    // The table isn't in the library yet, so this leaves the variables unknown and the same call
    // has to be repeated once it is.
    p->parseJsonExternalVar(world.library);
    EXPECT_EQ(p->getExternalVar("speed"), std::nullopt);
    testsupport::scripts::addTable(world.library, "vars.csv", "Id;value\nspeed;3\nlevel;7\n");
    p->parseJsonExternalVar(world.library);
    // The row "speed;3" is found by its Id, and its value stays text.
    EXPECT_EQ(p->getExternalVar("speed"), "3");
    EXPECT_EQ(p->getExternalVar("level"), "7");
    EXPECT_EQ(p->getExternalVar("other"), std::nullopt);

    auto none = project(R"(externalResources="" externalVarFiles="")", module("A", "a"));
    EXPECT_FALSE(none->hasExternalVarFilesToLoad());
    // With an empty attribute there is nothing to load, so the request ends in a logged error.
    none->loadExternalVarFiles(world.loaders);
    EXPECT_TRUE(log.contains("error", "CAN'T LOAD EXTERNAL FILE BECAUSE IT DOESNT EXIST !"));
}

TEST_F(ProjectScriptTest, ModuleChangesLogWhatTheyDoInstead) {
    auto p = project(R"(externalResources="")", module("A", "a") + module("B", "b"));
    p->startModule();
    changeTo(*p, "B");
    EXPECT_EQ(calls, std::vector<std::string>{"ready"});
    // "B" is current and ready already, so neither callback is called: the count stays at 1. A
    // caller that waits for an answer can't rely on one here.
    changeTo(*p, "B");
    EXPECT_EQ(calls.size(), 1u);

    // Both callbacks may be null. The unknown "Z" falls back to "A", the first module element.
    p->changeModule(world.engine, &world.library, "Z", nullptr, nullptr);
    EXPECT_TRUE(log.contains("error",
                             "The module \"Z\" doesn't exist in project \"P\". Changing to default module "
                             "\"A\" instead."));
    // No frame has run since the change, so "A" isn't parsed yet and starting it only logs.
    p->startModule();
    EXPECT_TRUE(log.contains("info", "Current module \"A\" is not ready."));
}

TEST_F(ProjectScriptTest, GlobalModulesAreParsedOneAfterAnother) {
    auto p = project(R"(externalResources="")", module("A", "a") + module("B", "b"));
    // The unknown "X" stands between two known names to show that a failure doesn't keep the later
    // ones from being parsed.
    auto names = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"A", "X", "B"});
    bool done = false;
    p->setModulesAsGlobal(names, world.engine, &world.library, [&] { done = true; });
    world.framesUntil([&] { return done; });

    EXPECT_TRUE(done);
    // The shared list is used up as the modules are worked through, so a caller who still needs
    // the names must keep a copy.
    EXPECT_TRUE(names->empty());
    EXPECT_TRUE(p->hasGlobalModule());
    EXPECT_NE(p->getGlobalModule("A"), nullptr);
    EXPECT_NE(p->getGlobalModule("B"), nullptr);
    for (const char* line :
         {"Module A correclty parsed and set to global", "Module B correclty parsed and set to global",
          "Set modules as global : Parsing finished"}) {
        EXPECT_TRUE(log.contains("info", line)) << line;
    }
    EXPECT_TRUE(log.contains("error", "The module \"X\" doesn't exist in project. Can't use it as Global Module."));
    EXPECT_TRUE(log.contains("error", "Module X parsing as global failed : unknow module"));

    p->removeGlobalModule("A");
    // The first call has removed "A", so the repeated one finds nothing and warns.
    p->removeGlobalModule("A");
    EXPECT_TRUE(log.contains("info", "Module : A correctly remove from global script"));
    EXPECT_TRUE(log.contains("warning", "Can't remove an unknow global module : A"));
    // A null list is turned down with a warning before anything is parsed, and the null callback
    // is accepted with it.
    p->setModulesAsGlobal(nullptr, world.engine, &world.library, nullptr);
    EXPECT_TRUE(log.contains("warning", "Abort parsing - Invalid Array of global modules"));
}

} // namespace
} // namespace quorvent::standard::scripts::components
