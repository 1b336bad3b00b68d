/*
 * Runs whole scenarios through the script system: projects and modules are changed by name, clicks
 * on entities set off triggers, and actions go on over time. A change is answered through one of
 * two callbacks, often only after several frames, so the fixture records the answers and runs
 * frames until one arrives. What really ran is read from trace lines in the log and from global
 * values, while time moves only when a test advances the clock. Much of this is about overlap:
 * changes asked for while others are pending, and actions or listeners that outlive, or must not
 * outlive, their module.
 */
#include "quorvent/standard/scripts/ScriptSystem.h"

#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"
#include "support/ScriptEngine.h"
#include "support/ScriptTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::scripts {
namespace {

using components::ProjectScript;

class ScriptSystemTest : public ::testing::Test {
protected:
    ScriptSystemTest() {
        // The tables are in the library before a change is asked for, so projects that name them
        // needn't wait for a load. The row "hello" turns up again in the trace that Hall writes
        // when it starts.
        testsupport::scripts::addTable(world.library, "lines.csv", "Id;en\nhello;Hello\n");
        testsupport::scripts::addTable(world.library, "externs.csv", "Id;value\nspeed;3\n");
    }

    // Changes project and module and runs frames until one of the callbacks answers.
    void change(const std::string& project, const std::string& module, bool force = true) {
        // Cleared before the request, because the answer may arrive before the call returns;
        // clearing it afterwards would lose that answer and keep the frames running.
        answered = false;
        world.scripts.changeProject(
            project, module, [this] { answer("ready"); },
            [this](const std::string& reason) { answer("failed: " + reason); }, force);
        // The number of frames is kept so that tests can tell an immediate answer, 0, from one
        // that took a parse.
        frames = world.framesUntil([this] { return answered; });
    }
    void changeModule(const std::string& module) {
        answered = false;
        world.scripts.changeModule(
            module, [this] { answer("ready"); }, [this](const std::string& reason) { answer("failed: " + reason); });
        frames = world.framesUntil([this] { return answered; });
    }
    // Success and failure set the same flag, so a failed change ends the wait too; the text tells
    // the two apart.
    void answer(const std::string& text) {
        answers.push_back(text);
        answered = true;
    }
    // Counts over the whole log of the test, so expected numbers are running totals and not counts
    // since the last step.
    std::size_t traces(const std::string& text) const { return log.count("verbose", "trace script : " + text); }

    // Members are destroyed in reverse order, so log and clock, declared before the engine, are
    // still there while it is torn down.
    testsupport::RecordingLog log;
    testsupport::ScopedVirtualClock clock;
    testsupport::scripts::ScriptEngine world;
    std::vector<std::string> answers;
    bool answered = false;
    int frames = 0;
};

TEST_F(ScriptSystemTest, TheSampleRunsItsStartSequenceForOneSecondAndItsClickTrigger) {
    world.addScenario(testsupport::scripts::testData("scripts/scenario.xml"));
    auto guard = world.addClickable("guard");
    auto bystander = world.addClickable("bystander");

    // An empty module name selects the default module; that is logged as an error, yet the change
    // still succeeds.
    change("Demo", "");
    EXPECT_EQ(answers, std::vector<std::string>{"ready"});
    EXPECT_GT(frames, 3);
    EXPECT_TRUE(
        log.contains("error", "Module name is null or empty, changing to default module \"SecurityGate\" instead."));
    ProjectScript* project = world.scripts.getCurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->name, "Demo");

    bool done = false;
    EXPECT_TRUE(project->getCurrentModule()->execute("Start", "Start", [&](const auto&) { done = true; }));
    // No frame has run since execute, so the first step of the sequence is carried out within that
    // call.
    EXPECT_EQ(traces("score=0"), 1u);
    // One millisecond short of the second: the sequence must still wait at 999 and end at 999 + 1
    // = 1000. A frame follows each advance, since a wait is only looked at when the engine
    // updates.
    clock->advance(999);
    world.frame();
    EXPECT_FALSE(done);
    clock->advance(1);
    world.frame();
    EXPECT_TRUE(done);

    testsupport::scripts::ScriptEngine::click(*guard, "guard");
    // This entity is clickable as well, but no trigger names it, so its click must leave the total
    // at 1.
    testsupport::scripts::ScriptEngine::click(*bystander, "bystander");
    EXPECT_EQ(project->globalVars->getById("g1")->toInt(), 1);
}

TEST_F(ScriptSystemTest, ModulesAndProjectsChangeAsAsked) {
    world.addScenario(testsupport::scripts::testData("scripts/museum.xml"));
    auto curator = world.addClickable("curator");
    auto gate = world.addClickable("gate");
    EXPECT_EQ(world.scripts.getAvailableScriptNames(), (std::vector<std::string>{"Annex", "Museum"}));

    // The line break at the end of the name has to be ignored, or "Hall" wouldn't be found.
    change("Museum", "Hall\r\n");
    ASSERT_EQ(answers, std::vector<std::string>{"ready"});
    ProjectScript* museum = world.scripts.getCurrentProject();
    museum->startModule();
    EXPECT_TRUE(log.contains("info", "Starting module \"Hall\"."));
    EXPECT_EQ(traces("{ Id : hello, en : Hello } / Nowhere / calm / 3"), 1u);
    // The start sequence waits a second before it counts, which takes g1 from 0 to 1.
    clock->advance(1000);
    world.frame();
    EXPECT_EQ(museum->globalVars->getById("g1")->toInt(), 1);

    // The click runs the group: its trace, then the output it leads to.
    testsupport::scripts::ScriptEngine::click(*curator, "curator");
    // The trace comes before the count: it prints 1, and only then does g1 become 2.
    EXPECT_EQ(traces("visits: 1"), 1u);
    EXPECT_EQ(museum->globalVars->getById("g1")->toInt(), 2);
    // The trigger for "gate" belongs to Garden, which isn't current, so this click runs nothing.
    testsupport::scripts::ScriptEngine::click(*gate, "gate");
    EXPECT_EQ(traces("garden"), 0u);

    changeModule("Garden");
    EXPECT_EQ(answers.back(), "ready");
    EXPECT_EQ(museum->getCurrentModule()->name, "Garden");
    // If Hall still listened, this click would trace "visits: 2", as g1 stands at 2.
    testsupport::scripts::ScriptEngine::click(*curator, "curator");
    EXPECT_EQ(traces("visits: 2"), 0u);
    testsupport::scripts::ScriptEngine::click(*gate, "gate");
    EXPECT_EQ(traces("garden"), 1u);

    // The module that is current already: its clicks are followed again and the caller hears of it.
    changeModule("Garden");
    // One answer each for Hall, for Garden and for Garden asked again.
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers.back(), "ready");
    // The answer came before the request returned, so nothing was parsed anew.
    EXPECT_EQ(frames, 0);
    testsupport::scripts::ScriptEngine::click(*gate, "gate");
    EXPECT_EQ(traces("garden"), 2u);

    changeModule("Attic");
    EXPECT_TRUE(log.contains("error",
                             "The module \"Attic\" doesn't exist in project \"Museum\". Changing to default "
                             "module \"Hall\" instead."));
    EXPECT_EQ(museum->getCurrentModule()->name, "Hall");

    change("Annex", "Lobby");
    EXPECT_EQ(world.scripts.getCurrentProject()->name, "Annex");
    // Leaving a project undoes its preparation, but the object itself stays, so the pointer taken
    // earlier can still be read.
    EXPECT_FALSE(museum->prepared);
    world.scripts.getCurrentProject()->startModule();
    EXPECT_EQ(traces("annex"), 1u);
    // Garden's count stays at 2: a project that was left no longer hears clicks.
    testsupport::scripts::ScriptEngine::click(*gate, "gate");
    EXPECT_EQ(traces("garden"), 2u);

    const std::size_t before = answers.size();
    // Without force, asking for the project and module that are current already is passed over,
    // and the callback isn't called.
    world.scripts.changeProject(
        "Annex", "Lobby", [this] { answer("again"); }, nullptr, false);
    // An unknown project is ignored even with force. Unlike an unknown module it has no default to
    // fall back on, so the log is the only sign.
    world.scripts.changeProject(
        "Nowhere", "", [this] { answer("never"); }, nullptr, true);
    EXPECT_EQ(answers.size(), before);
    EXPECT_TRUE(log.contains("error", "Project \"Nowhere\" not found in the ScriptSystem. Ignoring changeProject."));
}

TEST_F(ScriptSystemTest, EveryModuleChangeAskedForIsAnsweredOnceWhenItsParseEnds) {
    world.addScenario(testsupport::scripts::testData("scripts/museum.xml"));
    change("Museum", "Hall");
    answers.clear();
    // Unlike the fixture's changeModule this runs no frames, so requests can pile up. The label is
    // captured by value because the callbacks run after ask has returned.
    const auto ask = [this](const std::string& module, const std::string& label) {
        world.scripts.changeModule(
            module, [this, label] { answer(label + " ready"); },
            [this, label](const std::string& reason) { answer(label + " failed: " + reason); });
    };

    // Asked again while it parses, the module answers both once parsed.
    ask("Garden", "first");
    // The second request joins the parse that is under way instead of restarting it; a restart
    // would answer "first" with a failure.
    ask("Garden", "again");
    EXPECT_TRUE(answers.empty());
    world.framesUntil([this] { return answers.size() == 2; });
    EXPECT_EQ(answers, (std::vector<std::string>{"first ready", "again ready"}));
    EXPECT_TRUE(world.scripts.getCurrentProject()->getCurrentModule()->ready);

    // A change replaced before its parse ends is answered with the reason, the new one as usual.
    answers.clear();
    ask("Hall", "replaced");
    ask("Hall", "waiting");
    // Garden replaces Hall while two requests wait on Hall's parse, so both are answered with the
    // reason it stopped, in the order they were asked, before Garden becomes ready.
    ask("Garden", "last");
    world.framesUntil([this] { return answers.size() == 3; });
    // The condition is never met, so this simply runs five more frames; an answer given twice
    // would show up in the comparison below.
    world.framesUntil([] { return false; }, 5);
    const std::string stopped = " failed: Module Hall failed at parsing : its parse was stopped before it ended";
    EXPECT_EQ(answers, (std::vector<std::string>{"replaced" + stopped, "waiting" + stopped, "last ready"}));
}

TEST_F(ScriptSystemTest, LeavingAProjectThatWaitsForItsFilesCancelsItsWait) {
    world.addScenario(testsupport::scripts::testData("scripts/museum.xml"));
    // Nothing puts far.csv into the library, so this project is still waiting for it when the next
    // change comes.
    world.addScenario(R"(<Scenario><Project name="Slow" externalResources="far.csv">
        <Module name="Hall"/></Project></Scenario>)",
                      "slow.xml");
    // Both changes are asked for without a frame in between. The name is captured by value, since
    // the loop variable is gone when the callbacks run.
    for (const std::string project : {"Slow", "Annex"}) {
        world.scripts.changeProject(
            project, project == "Slow" ? "Hall" : "Lobby", [this, project] { answer(project + " ready"); },
            [this, project](const std::string& reason) { answer(project + " failed: " + reason); }, true);
    }
    world.framesUntil([this] { return answers.size() == 2; });
    world.framesUntil([] { return false; }, 5);

    EXPECT_EQ(answers, (std::vector<std::string>{"Slow failed: Project \"Slow\" was left for project \"Annex\" "
                                                 "before its files were loaded",
                                                 "Annex ready"}));
    EXPECT_TRUE(world.scripts.getCurrentProject()->getCurrentModule()->ready);
    // A wait that survived the change could go on to look for Slow's module "Hall" in Annex, and
    // that lookup would be logged with this text.
    EXPECT_FALSE(log.mentions("error", "doesn't exist in project \"Annex\""));
}

TEST_F(ScriptSystemTest, ActionsRunningWhenTheProjectChangesRunToTheirEnd) {
    world.addScenario(testsupport::scripts::testData("scripts/museum.xml"));
    change("Museum", "Hall");
    ProjectScript* museum = world.scripts.getCurrentProject();
    // Fetched before the change, because the project is no longer prepared once it has been left.
    const auto visits = museum->globalVars->getById("g1");
    museum->startModule();

    // The start sequence waits a second, then counts a visit.
    change("Annex", "Lobby");
    // The clock stands still during these frames, so the sequence is still waiting when they are
    // over.
    world.framesUntil([] { return false; }, 3);
    clock->advance(1000);
    world.frame();
    // The count arrives although its module and project are no longer current: a running action
    // keeps what it needs until it ends.
    EXPECT_EQ(visits->toInt(), 1);
}

TEST_F(ScriptSystemTest, GlobalModulesRunTheirClickTriggersBeforeTheCurrentModule) {
    world.addScenario(testsupport::scripts::testData("scripts/museum.xml"));
    auto gate = world.addClickable("gate");
    change("Museum", "Garden");

    bool set = false;
    // The list is handed over as a shared pointer because it is worked through over later frames,
    // after this call has returned.
    world.scripts.setModulesAsGlobal(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Shared"}),
                                     [&] { set = true; });
    world.framesUntil([&] { return set; });
    ASSERT_TRUE(set);
    testsupport::scripts::ScriptEngine::click(*gate, "gate");
    std::vector<std::string> order;
    // Entries are read in the order they were logged, and other messages are skipped, so the list
    // shows which module's trigger ran first.
    for (const auto& entry : log.entries()) {
        if (entry.message.starts_with("trace script : ")) {
            order.push_back(entry.message);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"trace script : shared", "trace script : garden"}));

    // After a module change, and for an entity that turns up later, the global module still hears clicks.
    changeModule("Hall");
    testsupport::scripts::ScriptEngine::click(*gate, "gate");
    // The new entity has the same name but is another object, so the global module has to find it
    // by name when it appears.
    world.engine.removeEntity(world.engine.getEntity("gate"));
    auto late = world.addClickable("gate");
    testsupport::scripts::ScriptEngine::click(*late, "gate");
    // One trace for each of the three clicks: with Garden current, with Hall current, and on the
    // new entity. Garden ran only for the first.
    EXPECT_EQ(traces("shared"), 3u);
    EXPECT_EQ(traces("garden"), 1u);
}

TEST_F(ScriptSystemTest, ABrokenScenarioIsLoggedWhileWhatIsIntactRuns) {
    std::string text = testsupport::scripts::testData("scripts/museum.xml");
    // Cutting the text shortly before the Shared module leaves elements unclosed, so the file is
    // broken, while the modules before the cut can still be used.
    text = text.substr(0, text.find("<Module name=\"Shared\">") - 40);
    // Garden loses its trigger's action: its Trace names a class nobody registered.
    const std::string trace =
        "quorvent.scripts.actions.standard.Trace\">\n     <GraphicNode id=\"tr\"><Parameters><"
        "Parameter index=\"0\" isArray=\"true\"><ArrayParameter index=\"0\" id=\"word\"/>";
    // The search starts at Garden's element, so the same action in an earlier module isn't changed
    // by mistake.
    const auto garden = text.find(trace, text.find("<Module name=\"Garden\">"));
    ASSERT_NE(garden, std::string::npos);
    // The pattern begins with the class name, so only that name is replaced. No line break is
    // added or removed, which keeps the line numbers in the messages below valid.
    text.replace(garden, std::string("quorvent.scripts.actions.standard.Trace").size(), "quorvent.scripts.Missing");
    world.addScenario(text, "cut.xml");
    EXPECT_TRUE(log.mentions("error", "Scenario file \"cut.xml\" is broken : "));

    change("Museum", "Garden");
    // The first error answers the request, and the errors that follow add no further answers.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front(),
              "failed: Module Garden failed at parsing : ERROR in loading \"cut.xml\", line 67, column 6 => an "
              "object couldn't be created because the class quorvent.scripts.Missing was not found");
    // The parse goes on to its end, logging object by object.
    world.framesUntil([this] { return world.engine.getEntity("module-Garden-parsing") == nullptr; });
    world.frame();
    // A follow-up error: "tr" was never created, so the trigger that refers to it can't find its
    // action.
    EXPECT_TRUE(
        log.contains("error", "ERROR in loading \"cut.xml\", line 76, column 66 => Object from ID : tr not found"))
        << log.problems();
    EXPECT_FALSE(world.scripts.getCurrentProject()->getCurrentModule()->ready);
    world.scripts.getCurrentProject()->startModule();
    EXPECT_TRUE(log.contains("info", "Current module \"Garden\" is not ready."));

    // The failure stays with Garden: another module of the same damaged file still parses and
    // runs.
    changeModule("Hall");
    EXPECT_EQ(answers.back(), "ready");
    world.scripts.getCurrentProject()->startModule();
    EXPECT_EQ(traces("{ Id : hello, en : Hello } / Nowhere / calm / 3"), 1u);
}

// The value stays empty, as before; the author learns which row is missing and where the scenario asks for it.
TEST_F(ScriptSystemTest, ARowTheTextTableLacksIsWarnedOfWhereTheScenarioNamesIt) {
    std::string text = testsupport::scripts::testData("scripts/museum.xml");
    const auto row = text.find("idTextFile=\"hello\"");
    ASSERT_NE(row, std::string::npos);
    // The scenario now asks for "helo" while lines.csv only has "hello", so the lookup finds no
    // row.
    text.replace(row, std::string("idTextFile=\"hello\"").size(), "idTextFile=\"helo\"");
    world.addScenario(text, "museum.xml");
    change("Museum", "Hall");
    // A missing row is no parse failure: the module becomes ready and only a warning is logged.
    EXPECT_EQ(answers, std::vector<std::string>{"ready"});
    EXPECT_TRUE(log.contains("warning",
                             "\"museum.xml\", line 45, column 6: the text table \"lines.csv\" has no row "
                             "\"helo\"; the text stays empty"))
        << log.problems();
}

} // namespace
} // namespace quorvent::standard::scripts
