/*
 * Feeds small XML modules to ModuleParser and checks the objects it makes, the way their inputs
 * are wired, the trigger table it leaves in the content and the failures it reports. A shared
 * fixture registers the script classes, loads the project's values, enums and text table, and then
 * pumps the parser until it says it is finished. Most tests go on to execute an action from the
 * trigger table and read the recorded trace line, because that text shows which inputs were bound
 * and in which order. Parsing has to come before execution, since both write to the same log.
 * Later tests cover limits: binding shares, nesting depth, groups that lead back to themselves,
 * rings of actions and a parse stopped halfway.
 */
#include "quorvent/standard/scripts/parser/ModuleParser.h"

#include "platform/MainLoop.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/ScriptEnums.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/RecordingLog.h"
#include "support/ScriptTexts.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::scripts::parser {
namespace {

using components::ModuleContent;

// Project values every test module may name: an int "g1" (score), a truth "flag" and an enum "mood".
constexpr const char* projectValues = R"(<Project name="P">
  <GlobalValues>
    <Object descriptor="quorvent.scripts.functionInt.IntValue" id="g1" name="score" value="0" scope="GLOBAL"/>
    <Object descriptor="quorvent.scripts.functionBool.BoolValue" id="flag" name="flag" value="true"/>
  </GlobalValues>
  <Enums><Object descriptor="test.Mood" id="mood" name="mood" value="angry"/></Enums>
</Project>)";

// Gives a Trace action whose single parameter is an array, so args must be a run of ArrayParameter
// elements. Empty args give a trace without inputs, which is enough where a test cares about the
// action's identity and not its text.
std::string traceOf(const std::string& id, const std::string& args) {
    return "<Object descriptor=\"quorvent.scripts.actions.standard.Trace\"><GraphicNode id=\"" + id +
           "\"><Parameters><Parameter index=\"0\" isArray=\"true\">" + args +
           "</Parameter></Parameters></GraphicNode></Object>";
}

// Gives a whole Triggers section, so a module can use it once and must not have another beside it.
// The trigger node is called "t", a name the nesting test expects to find in its failure message.
std::string start(const std::string& id) {
    return R"(<Triggers><Object descriptor="Start"><GraphicNode id="t"><Parameters><Parameter index="0" id=")" + id +
           R"("/></Parameters></GraphicNode></Object></Triggers>)";
}

class ModuleParserTest : public ::testing::Test {
protected:
    // The classes and the enum type are registered before the project document is read, because
    // the objects in it name both. The registries are global and outlive the fixture, so this
    // registration is repeated for each test.
    ModuleParserTest() {
        quorvent::scripts::ScriptClasses::registerAll(tools::factory::ClassRegistry::global());
        quorvent::scripts::enums::EnumTypes::global().add("test.Mood", {"calm", "angry"});
        const pugi::xml_node project = testsupport::parseXml(projectDocument, projectValues);
        // An object without a scope attribute reads as an empty text in pugixml and so goes to
        // externs. Here g1 lands in globals and flag in externs, which is why later tests look for
        // each in a different place.
        for (const pugi::xml_node& object : project.child("GlobalValues").children("Object")) {
            (std::string_view(object.attribute("scope").value()) == "GLOBAL" ? globals : externs).parseOne(object);
        }
        enums.parse(project.child("Enums"));
        testsupport::scripts::addTable(library, "lines", "Id;en\nhello;Hello there\n");
        module.name = "M";
        module.projectRef = &projectScript;
        projectScript.name = "P";
    }

    // Parses the module to its end; gives the number of parse calls.
    int run(const std::string& xml) {
        // The XML is parsed into the fixture's document, so the nodes handed to the parser live as
        // long as that member. Values set on module or content must be in place before this call,
        // since the parser is built with them here.
        parser = std::make_shared<ModuleParser>(
            testsupport::parseXml(document, xml), &module, content, &globals, &externs, &enums, &library,
            [this] { ++readies; }, [this](const std::string& reason) { failures.push_back(reason); }, nullptr);
        int calls = 0;
        // The cap ends the loop even if the parser does not reach its finished state, so such a
        // failure shows up as wrong counts or missing callbacks and not as a hanging test run.
        while (!parser->isFinished() && calls < 100000) {
            parser->parse(0.05);
            // Progress is sampled after each call, so progress[0] belongs to the first parse call
            // and the last entry to the call that finished the parse.
            progress.push_back(parser->getProgress());
            ++calls;
        }
        return calls;
    }

    std::shared_ptr<quorvent::scripts::actions::Action> action(const std::string& instance,
                                                               const std::string& trigger) {
        auto found = content->find(instance, trigger);
        // A missing entry is recorded as a non-fatal failure and replaced by a plain action named
        // "none". Callers can therefore chain a call such as getNodeId() on the result without
        // dereferencing null.
        if (found == nullptr) {
            ADD_FAILURE() << "no action for " << instance << "/" << trigger;
            return std::make_shared<quorvent::scripts::actions::Action>("none");
        }
        return found;
    }

    // Runs the action as the trigger would, passing the trigger's name to execute. It returns void
    // because the ASSERT macros of GoogleTest leave the function with a plain return.
    void runAction(const std::string& instance, const std::string& trigger) {
        auto found = action(instance, trigger);
        ASSERT_NE(found, nullptr) << instance << "/" << trigger;
        found->execute(trigger);
    }

    testsupport::RecordingLog log;
    pugi::xml_document projectDocument;
    // Declared before content and parser, so it is destroyed after them and the XML nodes the
    // parser was given stay valid for its whole life.
    pugi::xml_document document;
    quorvent::scripts::ScriptsGlobalVars globals;
    quorvent::scripts::ScriptsGlobalVars externs;
    quorvent::scripts::ScriptEnums enums;
    file::text::TextLibrary library;
    components::ProjectScript projectScript;
    components::ModuleScript module;
    std::shared_ptr<ModuleContent> content = std::make_shared<ModuleContent>();
    std::shared_ptr<ModuleParser> parser;
    // Counts the ready callback. Tests expect 1 after a parse that ran to its end, even one with
    // failures, and 0 after a stopped one.
    int readies = 0;
    std::vector<std::string> failures;
    std::vector<double> progress;
};

// Both triggers share the objects g1, add and one, but reach them through two separate
// ChangeIntValue nodes, inc and ch. The sections stand in the order actions, functions, values, so
// the actions name ids that appear only further down in the document.
TEST_F(ModuleParserTest, TheSampleModuleRunsItsStartAndClickTriggers) {
    const int calls = run(R"(<Module name="SecurityGate">
   <Actions>
    <Object descriptor="quorvent.scripts.actions.container.DoAllSequentially">
     <GraphicNode id="seq"><Parameters><Parameter index="0" isArray="true">
       <ArrayParameter index="0" id="tr"/><ArrayParameter index="1" id="ch"/></Parameter></Parameters></GraphicNode>
    </Object>
    <Object descriptor="quorvent.scripts.actions.standard.Trace">
     <GraphicNode id="tr"><Parameters><Parameter index="0" isArray="true">
       <ArrayParameter index="0" id="msg"/><ArrayParameter index="1" id="g1"/></Parameter></Parameters></GraphicNode>
    </Object>
    <Object descriptor="quorvent.scripts.actions.standard.ChangeIntValue">
     <GraphicNode id="inc"><Parameters><Parameter index="0" id="g1"/><Parameter index="1" id="add"/></Parameters></GraphicNode>
     <GraphicNode id="ch"><Parameters><Parameter index="0" id="g1"/><Parameter index="1" id="add"/></Parameters></GraphicNode>
    </Object>
   </Actions>
   <Functions>
    <Object descriptor="quorvent.scripts.functionInt.operators.IntAdd">
     <GraphicNode id="add"><Parameters><Parameter index="0" id="g1"/><Parameter index="1" id="one"/></Parameters></GraphicNode>
    </Object>
   </Functions>
   <Values>
    <Object descriptor="quorvent.scripts.functionString.StringValue" id="msg" scope="TEMP" value="score="/>
    <Object descriptor="quorvent.scripts.functionInt.IntValue" id="one" scope="TEMP" value="1"/>
    <Object descriptor="quorvent.scripts.functionString.StringValue" id="door" scope="TEMP" value="guard"/>
   </Values>
   <Triggers>
    <Object descriptor="Start"><GraphicNode id="t1"><Parameters><Parameter index="0" id="seq"/></Parameters></GraphicNode></Object>
    <Object descriptor="Click"><GraphicNode id="t2"><Parameters>
      <Parameter index="0" id="door"/><Parameter index="1" id="inc"/></Parameters></GraphicNode></Object>
   </Triggers>
  </Module>)");

    // One call per step and per trigger, one to move to the next trigger object, one to see the end.
    EXPECT_EQ(calls, 6);
    // The first call brings progress to 0.2 and the triggers share the next 0.6. After one trigger
    // of two the expected value is 0.2 + 0.6 / 2 = 0.5. The long literal is the nearest double to
    // what 0.8 - 0.2 gives, and the comparison tolerates a few last-digit steps anyway.
    EXPECT_DOUBLE_EQ(progress.front(), 0.2);
    EXPECT_DOUBLE_EQ(progress[1], 0.2 + 0.6000000000000001 / 2);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(readies, 1);
    EXPECT_TRUE(failures.empty());
    // Checked before any action runs, because the first trace would add an entry to this log.
    EXPECT_TRUE(log.entries().empty());

    // The sequence runs tr before ch, so the trace still sees g1 at 0. Then ch stores add, which
    // is g1 + one = 0 + 1, and g1 becomes 1.
    runAction("Start", "Start");
    EXPECT_TRUE(log.contains("verbose", "trace script : score=0"));
    EXPECT_EQ(globals.getById("g1")->toInt(), 1);
    // The instance key is the text of the value "door", which is "guard", and not the value's id.
    // The inc node evaluates add afresh, so g1 goes from 1 to 2.
    runAction("guard", "Click");
    EXPECT_EQ(globals.getById("g1")->toInt(), 2);
    EXPECT_EQ(action("guard", "Click")->moduleRef, &module);
}

// Covers how trigger nodes become table entries: the instance name, the trigger word and the
// action each come from a different place in the XML, and several nodes may aim at the same entry.
TEST_F(ModuleParserTest, TriggerTableFollowsTheTriggerWords) {
    run("<Module><Actions>" + traceOf("a", "") + traceOf("b", "") + traceOf("c", "") + R"(</Actions><Values>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="door" scope="TEMP" value="door"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="empty" scope="TEMP" value=""/>
      </Values>
      <Triggers>
        <Object descriptor="Start"><GraphicNode id="t1"><Parameters>
          <Parameter index="0" id="a"/><Parameter index="1" id="b"/></Parameters></GraphicNode></Object>
        <Object descriptor="Click">
          <GraphicNode id="t2"><Parameters><Parameter index="0" id="door"/><Parameter index="1" id="a"/></Parameters></GraphicNode>
          <GraphicNode id="t3"><Parameters><Parameter index="0" id="door"/><Parameter index="1" id="b"/></Parameters></GraphicNode>
          <GraphicNode id="t4"><Parameters><Parameter index="0" id="empty"/><Parameter index="1" id="c"/></Parameters></GraphicNode>
        </Object>
        <Object descriptor="Standard"><GraphicNode id="t5"><Parameters>
          <Parameter index="0" id="door"/><Parameter index="1" id="c"/></Parameters></GraphicNode></Object>
      </Triggers></Module>)");

    EXPECT_EQ(readies, 1);
    // A Start trigger takes its action from parameter 0 and is filed under the instance "Start".
    // The extra parameter 1, naming b, has no effect.
    EXPECT_EQ(action("Start", "Start")->getNodeId(), "a");
    // t2 and t3 both bind the pair door/Click, and the later one in the document replaces the
    // earlier, so b is found and not a.
    EXPECT_EQ(action("door", "Click")->getNodeId(), "b");
    EXPECT_EQ(action("door", "Standard")->getNodeId(), "c");
    // The two instances are Start and door; t4 adds no third one. Door has two triggers, Click and
    // Standard, since the repeated Click shares one entry.
    EXPECT_EQ(content->triggerTable.instanceCount(), 2u);
    EXPECT_EQ(content->triggerTable.triggerCount("Start"), 1u);
    EXPECT_EQ(content->triggerTable.triggerCount("door"), 2u);
}

// One trace reads an input from each source: msg and text from the module, g1 from globals, flag
// from externs and mood from the enums. A suffix after a colon does not stop an id from resolving,
// so "msg:7" finds msg and "g1:x" finds g1.
TEST_F(ModuleParserTest, IdsResolveToModuleObjectsThenProjectValuesThenEnums) {
    run("<Module><Actions>" +
        traceOf("tr", R"(<ArrayParameter index="0" id="msg:7"/><ArrayParameter index="1" id="g1:x"/>
           <ArrayParameter index="2" id="flag"/><ArrayParameter index="3" id="mood"/>
           <ArrayParameter index="4" id="text"/>)") +
        R"(</Actions><Values>
          <Object descriptor="quorvent.scripts.functionString.StringValue" id="msg" scope="TEMP" value="a &amp; &lt;b&gt; "/>
          <Object descriptor="quorvent.scripts.functionText.TextValue" id="text" scope="TEMP" csvFile="lines"
                  idCsvFile="hello" defaultColumn="en"/>
        </Values>)" +
        start("tr") + "</Module>");

    EXPECT_TRUE(failures.empty());
    runAction("Start", "Start");
    // The pieces are joined without separators: "a & <b> " with its XML escapes decoded and its
    // trailing space kept, then 0, true, angry, and the row of the text table printed with its
    // columns.
    EXPECT_TRUE(log.contains("verbose", "trace script : a & <b> 0trueangry{ Id : hello, en : Hello there }"));
}

// A parse finds each class once: values of two classes in turn each still take their own kind of text.
TEST_F(ModuleParserTest, ValuesOfTwoClassesInTurnEachTakeTheirText) {
    // Both fragments stop before the id and the closing of the element, so each use adds its own
    // id and, for the plain ones, its own value.
    const std::string plain = R"(<Object descriptor="quorvent.scripts.functionString.StringValue" scope="TEMP" )";
    const std::string text = R"(<Object descriptor="quorvent.scripts.functionText.TextValue" scope="TEMP" )"
                             R"(csvFile="lines" idCsvFile="hello" defaultColumn="en" )";
    // The values alternate between the classes in the document and in the trace: s1, t1, s2, t2.
    // If a text value were treated like the string value before it, its table row would be missing
    // from the expected line.
    run("<Module><Actions>" + traceOf("tr", R"(<ArrayParameter index="0" id="s1"/><ArrayParameter index="1" id="t1"/>
           <ArrayParameter index="2" id="s2"/><ArrayParameter index="3" id="t2"/>)") +
        "</Actions><Values>" + plain + R"(id="s1" value="a"/>)" + text + R"(id="t1"/>)" + plain +
        R"(id="s2" value="b"/>)" + text + R"(id="t2"/></Values>)" + start("tr") + "</Module>");

    EXPECT_TRUE(failures.empty());
    runAction("Start", "Start");
    EXPECT_TRUE(
        log.contains("verbose", "trace script : a{ Id : hello, en : Hello there }b{ Id : hello, en : Hello there }"));
}

// Only the names read are taken: a name one letter longer or shorter, a text between elements, or a later repeat of
// an attribute changes nothing; an object with the id "null" is still no input.
TEST_F(ModuleParserTest, NamesThatOnlyResembleTheOnesReadAreIgnored) {
    // Each near miss carries the id "wrong", whose value prints "taken", so any lookalike that was
    // read would show in the trace. In the repeated attributes the first one counts: index is 0,
    // isArray is true and the id is "right".
    run(R"(<Module><Actions>
      <Object descriptor="quorvent.scripts.actions.standard.Trace"><GraphicNode id="tr">a text
        <Parameter index="0" isArray="true"><ArrayParameter index="0" id="wrong"/></Parameter>
        <Parameterss><Parameter index="0" isArray="true"><ArrayParameter index="0" id="wrong"/></Parameter></Parameterss>
        <Parameters>another text
          <Paramete index="0" isArray="true"><ArrayParameter index="0" id="wrong"/></Paramete>
          <Parameter i="1" indexx="1" index="0" index="1" isArra="false" isArray="true" isArray="false" ids="wrong">
            <ArrayParameters index="0" id="wrong"/><ArrayParamete index="0" id="wrong"/>
            <ArrayParameter index="1" id="right" id="wrong"/><ArrayParameter index="0" id="null"/>
          </Parameter>
        </Parameters></GraphicNode></Object>
      </Actions><Values>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="right" scope="TEMP" value="kept"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="wrong" scope="TEMP" value="taken"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="null" scope="TEMP" value="named null"/>
      </Values>)" +
        start("tr") + "</Module>");

    // The single failure comes from the "null" input. It is reported although the module has a
    // value with exactly that id, because the word is reserved for no input.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(log.mentions("error", "an object has a null ID Node : tr"));
    runAction("Start", "Start");
    // Array inputs are placed by their index and not by document order: "null" has index 0 and
    // "right" has index 1, so the trace prints null first although right is written first.
    EXPECT_TRUE(log.contains("verbose", "trace script : nullkept"));
    EXPECT_FALSE(log.mentions("verbose", "taken"));
}

// A value's "value" is its text, none when absent (unlike an empty one); an external value's names the project's
// external variable, none when the project has no such variable.
TEST_F(ModuleParserTest, AValueTakesItsOwnTextOrTheProjectsExternalVariable) {
    // Overrides the lookup of the project's external variables. It knows one name, "speed", with
    // the text "3", and gives nullopt for the rest, so both outcomes can be tested with one
    // project.
    struct ProjectWithVariables : components::ProjectScript {
        std::optional<std::string> getExternalVar(std::string_view id) const override {
            return id == "speed" ? std::optional<std::string>("3") : std::nullopt;
        }
    } project;
    // Has to happen before run, since the parser reaches the project through the module it is
    // given.
    module.projectRef = &project;
    const std::string value = R"(<Object descriptor="quorvent.scripts.functionString.StringValue" scope="TEMP" )";
    std::string args;
    int index = 0;
    for (const char* id : {"absent", "empty", "plain", "known", "unknown", "nameless"}) {
        // Each tested value is followed by the value "bar", which prints "|". Without it an input
        // that prints nothing could not be told from one that was left out. The index goes from 0
        // to 11 for the six pairs.
        for (const char* named : {id, "bar"}) {
            args += "<ArrayParameter index=\"" + std::to_string(index++) + "\" id=\"" + std::string(named) + "\"/>";
        }
    }
    run("<Module><Actions>" + traceOf("tr", args) + "</Actions><Values>" + value + R"(id="bar" value="|"/>)" + value +
        R"(id="absent"/>)" + value + R"(id="empty" value=""/>)" + value + R"(id="plain" value="speed"/>)" + value +
        R"(id="known" value="speed" external="true"/>)" + value + R"(id="unknown" value="other" external="true"/>)" +
        value + R"(id="nameless" external="true"/></Values>)" + start("tr") + "</Module>");

    // An external name the project does not know, or an external value without a name, is not a
    // failure; both simply have no text.
    EXPECT_TRUE(failures.empty());
    runAction("Start", "Start");
    // In order: absent gives null, empty gives nothing between two bars, plain keeps its own word
    // speed, known is looked up and gives 3, and unknown and nameless give null.
    EXPECT_TRUE(log.contains("verbose", "trace script : null||speed|3|null|null|"));
}

// The chain has 303 inputs to bind, two for the action and one for each of the 301 negations,
// which is more than the 300 one call handles. It is also 303 objects deep, from a through n1 to
// n302, so this test needs ModuleParser::maxNestingDepth to be at least that.
TEST_F(ModuleParserTest, WiringStopsAfterItsShareOfBindingsAndGoesOnNextCall) {
    // a sets flag to the negation, 301 times over, of a true value.
    std::string chain = R"(<Actions><Object descriptor="quorvent.scripts.actions.standard.ChangeBoolValue">
        <GraphicNode id="a"><Parameters><Parameter index="0" id="flag"/><Parameter index="1" id="n1"/></Parameters></GraphicNode>
        </Object></Actions><Functions><Object descriptor="quorvent.scripts.functionBool.operators.Not">)";
    // Each node n(i) negates n(i+1), so the last one, n301, reads n302, which is the true value
    // declared below.
    for (int i = 1; i <= 301; ++i) {
        chain += "<GraphicNode id=\"n" + std::to_string(i) + "\"><Parameters><Parameter index=\"0\" id=\"n" +
                 std::to_string(i + 1) + "\"/></Parameters></GraphicNode>";
    }
    chain += R"(</Object></Functions><Values>
        <Object descriptor="quorvent.scripts.functionBool.BoolValue" id="n302" scope="TEMP" value="true"/></Values>)";

    // Step one, the trigger up to 300 bindings, the rest, the end of the triggers, step three.
    EXPECT_EQ(run("<Module>" + chain + start("a") + "</Module>"), 5);
    runAction("Start", "Start");
    // An odd number of negations turns true into false. Flag starts as true in the project, so a
    // false here proves that the action ran with the whole chain bound.
    EXPECT_FALSE(externs.getById("flag")->toBool());
}

// Each faulty object sits beside sound ones, and the sound ones must still work. The faults are
// spread over both phases: some are found while objects are made, the others only once a trigger's
// inputs are wired or its entry is filed.
TEST_F(ModuleParserTest, ABrokenModuleIsLoggedObjectByObjectAndTheRestIsMade) {
    run(R"(<Module name="Broken">
      <Actions>
        <Object descriptor="no.such.Action"><GraphicNode id="x"/></Object>
        <Object descriptor="quorvent.scripts.functionInt.IntValue"><GraphicNode id="wrongFamily"/></Object>
        <Object descriptor="quorvent.scripts.actions.standard.Trace">
          <GraphicNode><Parameters/></GraphicNode>
          <GraphicNode id="tr"><Parameters><Parameter index="0" isArray="true">
            <ArrayParameter index="0" id="msg"/><ArrayParameter index="1" id="missing"/><ArrayParameter index="2" id="null"/>
            <ArrayParameter index="3" id="late"/></Parameter></Parameters></GraphicNode>
        </Object>
        <Object descriptor="quorvent.scripts.actions.standard.ChangeIntValue">
          <GraphicNode id="typed"><Parameters><Parameter index="0" id="tr"/></Parameters></GraphicNode>
        </Object>
      </Actions>
      <Functions><Object descriptor="quorvent.scripts.actions.standard.Empty"><GraphicNode id="act"/></Object></Functions>
      <Values>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="g" scope="GLOBAL" value="lost"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="msg" scope="TEMP" value="kept"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="late" scope="TEMP" value="!"/>
      </Values>
      <Triggers>
        <Object descriptor="Start"><GraphicNode id="t1"><Parameters><Parameter index="0" id="tr"/></Parameters></GraphicNode></Object>
        <Object descriptor="Click"><GraphicNode id="t2"><Parameters>
          <Parameter index="0" id="msg"/><Parameter index="1" id="typed"/></Parameters></GraphicNode></Object>
        <Object descriptor="Click"><GraphicNode id="t3"><Parameters>
          <Parameter index="0" id="tr"/><Parameter index="1" id="typed"/></Parameters></GraphicNode></Object>
        <Object descriptor="Click"><GraphicNode id="t4"><Parameters>
          <Parameter index="0" id="msg"/><Parameter index="1" id="late"/></Parameters></GraphicNode></Object>
      </Triggers>
    </Module>)");

    const std::string prefix = "ERROR in loading the scenario => ";
    // The order matters, since the list is compared as a whole. First come the five objects that
    // could not be made, in document order, then the inputs of tr, then the refused input of
    // typed, and last the two triggers t3 and t4.
    const std::vector<std::string> expected = {
        prefix + "an object couldn't be created because the class no.such.Action was not found",
        prefix +
            "an object couldn't be created because the class quorvent.scripts.functionInt.IntValue is not an "
            "action",
        prefix + "an object of the class quorvent.scripts.actions.standard.Trace has no id",
        prefix +
            "an object couldn't be created because the class quorvent.scripts.actions.standard.Empty is not a "
            "value function",
        prefix +
            "the value \"g\" of the class quorvent.scripts.functionString.StringValue couldn't be created "
            "because its scope \"GLOBAL\" is not TEMP",
        prefix + "Object from ID : missing not found",
        prefix + "an object has a null ID Node : tr",
        prefix +
            "Object from ID : typed refused its parameter 0 : TypeError: cannot convert Trace:tr to the class a "
            "parameter requires",
        prefix + "the Click trigger \"t3\" has no value as its instance",
        prefix + "the Click trigger \"t4\" runs late, which is not an action",
    };
    EXPECT_EQ(failures, expected);
    // Each reason has to reach the log as an error as well as the failure callback. The count of
    // exactly one also catches a message that is logged twice.
    for (const std::string& message : expected) {
        EXPECT_EQ(log.count("error", message), 1u) << message;
    }
    EXPECT_EQ(log.entries().front().flag1, "script");
    EXPECT_EQ(log.entries().front().flag2, "parsing");
    // Ten failures do not keep the parse from finishing: the ready callback still comes, and comes
    // once.
    EXPECT_EQ(readies, 1);

    runAction("Start", "Start");
    // An input that cannot be resolved keeps its place as null. The four inputs print as kept,
    // null for missing, null for the reserved id, and "!" for late, so nothing after a bad input
    // is shifted or lost.
    EXPECT_TRUE(log.contains("verbose", "trace script : keptnullnull!"));
    // The action typed is usable as a trigger's action although its parameter 0 was refused. A bad
    // input costs the input and not the object.
    EXPECT_EQ(action("kept", "Click")->getNodeId(), "typed");
    // Start and kept are the instances. Neither t3, whose instance is an action, nor t4, whose
    // action is a value, leaves an entry.
    EXPECT_EQ(content->triggerTable.instanceCount(), 2u);
}

// A sequence names the use (useA) as if it were an action; the use leads to its entry node (in:A),
// and that node's input "out" leads on through the output of the same use. The output ids are
// equal in both groups, so they have to be looked up per use and not across the module.
TEST_F(ModuleParserTest, EachGroupUseWiresToItsOwnOutputs) {
    // Two uses of groups entered from one sequence; each entry node leads through the output "out" of its own
    // use, and the second use keeps an array output.
    run(R"(<Module>
      <Actions>
        <Object descriptor="quorvent.scripts.actions.container.DoAllSequentially">
          <GraphicNode id="seq"><Parameters><Parameter index="0" isArray="true">
            <ArrayParameter index="0" id="useA"/><ArrayParameter index="1" id="useB"/></Parameter></Parameters></GraphicNode>
          <GraphicNode id="in:A"><Parameters><Parameter index="0" isArray="true">
            <ArrayParameter index="0" id="out"/></Parameter></Parameters></GraphicNode>
          <GraphicNode id="in:B"><Parameters><Parameter index="0" isArray="true">
            <ArrayParameter index="0" id="out"/><ArrayParameter index="1" id="unkept"/></Parameter></Parameters></GraphicNode>
        </Object>)" +
        traceOf("x", R"(<ArrayParameter index="0" id="wordX"/>)") +
        traceOf("y", R"(<ArrayParameter index="0" id="wordY"/>)") +
        traceOf("z", R"(<ArrayParameter index="0" id="wordZ"/>)") +
        R"(</Actions>
      <Values>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="wordX" scope="TEMP" value="x"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="wordY" scope="TEMP" value="y"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="wordZ" scope="TEMP" value="z"/>
      </Values>
      <Groups>
        <Object>
          <NodeElems><NodeElem id="in" isRoot="true"/></NodeElems>
          <Outputs><Object><GraphicNode id="out"><Parameters><Parameter index="0" id="x"/></Parameters></GraphicNode></Object></Outputs>
          <GraphicNode id="useA"><NodeElems><NodeElem id="in:A"/></NodeElems><Outputs><Output id="out"/></Outputs></GraphicNode>
        </Object>
        <Object>
          <NodeElems><NodeElem id="in" isRoot="true"/></NodeElems>
          <Outputs>
            <Object><GraphicNode id="out"><Parameters><Parameter index="0" isArray="true">
              <ArrayParameter index="1" id="z"/><ArrayParameter index="0" id="y"/></Parameter></Parameters></GraphicNode></Object>
            <Object><GraphicNode id="unkept"><Parameters><Parameter index="0" id="x"/></Parameters></GraphicNode></Object>
          </Outputs>
          <GraphicNode id="useB"><NodeElems><NodeElem id="in:B"/></NodeElems><Outputs><Output id="out"/></Outputs></GraphicNode>
        </Object>
      </Groups>)" +
        start("seq") + "</Module>");

    // The output "unkept" exists in the second group but is not listed by useB. Naming it from
    // in:B is dropped without a failure.
    EXPECT_TRUE(failures.empty());
    runAction("Start", "Start");
    std::vector<std::string> traces;
    for (const auto& entry : log.entries()) {
        traces.push_back(entry.message);
    }
    // The first use yields x. The array output of the second yields y then z, following the index
    // although z is written first. A second x would mean that the unkept output had been followed.
    EXPECT_EQ(traces, (std::vector<std::string>{"trace script : x", "trace script : y", "trace script : z"}));
}

// The use "loop" has itself as its entry node, so resolving it would go round without end. The
// parser gives up after a bounded number of entries and reports the use once.
TEST_F(ModuleParserTest, GroupUsesEnteringThemselvesAreRefusedInsteadOfLoopingForEver) {
    run(R"(<Module><Groups><Object>
          <NodeElems><NodeElem id="loop" isRoot="true"/></NodeElems>
          <GraphicNode id="loop"><NodeElems><NodeElem id="loop"/></NodeElems></GraphicNode>
        </Object></Groups><Actions>)" +
        traceOf("tr", R"(<ArrayParameter index="0" id="loop"/>)") + "</Actions>" + start("tr") + "</Module>");

    // Asserted and not merely expected, because front() on the next line needs an element.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front(), "ERROR in loading the scenario => the group use loop is entered too deep Node : loop");
    // Refusing the use does not abort the parse, so the ready callback still arrives.
    EXPECT_EQ(readies, 1);
}

// Here the circle runs through an output and not through the entry node alone, and it gets a
// different message, which names the output that closes it.
TEST_F(ModuleParserTest, AGroupOutputLeadingBackToItsOwnUseIsRefusedAndTheParseGoesOn) {
    // The use is entered at "out", which is also the output it keeps, and the output leads to the use.
    run(R"(<Module><Groups><Object>
          <NodeElems><NodeElem id="out" isRoot="true"/></NodeElems>
          <Outputs><Object><GraphicNode id="out"><Parameters><Parameter index="0" id="use"/></Parameters></GraphicNode></Object></Outputs>
          <GraphicNode id="use"><NodeElems><NodeElem id="out"/></NodeElems><Outputs><Output id="out"/></Outputs></GraphicNode>
        </Object></Groups><Actions>)" +
        traceOf("tr", R"(<ArrayParameter index="0" id="use"/><ArrayParameter index="1" id="msg"/>)") +
        R"(</Actions><Values>
          <Object descriptor="quorvent.scripts.functionString.StringValue" id="msg" scope="TEMP" value="on"/>
        </Values>)" +
        start("tr") + "</Module>");

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front(),
              "ERROR in loading the scenario => the group use use leads back to "
              "itself through its output out");
    EXPECT_EQ(readies, 1);
    runAction("Start", "Start");
    // The circular input becomes null and the next input of the same trace, msg, is still wired
    // and prints "on".
    EXPECT_TRUE(log.contains("verbose", "trace script : nullon"));
}

// Differs from the case before in that the trigger itself names the use, so there is no action
// around it that could carry a null input.
TEST_F(ModuleParserTest, ATriggerNamingAGroupUseThatLeadsBackToItselfIsReportedOnce) {
    // Step three reads what step two resolved of the trigger instead of resolving it again.
    run(R"(<Module><Groups><Object>
          <NodeElems><NodeElem id="out" isRoot="true"/></NodeElems>
          <Outputs><Object><GraphicNode id="out"><Parameters><Parameter index="0" id="use"/></Parameters></GraphicNode></Object></Outputs>
          <GraphicNode id="use"><NodeElems><NodeElem id="out"/></NodeElems><Outputs><Output id="out"/></Outputs></GraphicNode>
        </Object></Groups>)" +
        start("use") + "</Module>");

    EXPECT_EQ(failures, std::vector<std::string>{"ERROR in loading the scenario => the group use "
                                                 "use leads back to itself through its output out"});
    EXPECT_EQ(log.count("error", failures.front()), 1u);
    EXPECT_EQ(readies, 1);
    // With nothing to run, the trigger leaves no entry at all, so find gives null and a caller has
    // to expect that.
    EXPECT_EQ(content->find("Start", "Start"), nullptr);
}

// A trigger's action nested `depth` objects deep: a chain of sequences or of negations read by a trace.
std::string nested(bool sequences, int depth) {
    // The objects are named n0 to n(depth-1) and n0 is the one the trigger runs. The depth counts
    // the innermost object too, whether it is a trace or a value.
    std::string xml = "<Module><Actions>";
    if (sequences) {
        xml += "<Object descriptor=\"quorvent.scripts.actions.container.DoAllSequentially\">";
        // Makes depth - 1 sequences, each holding the next node, with the trace as the last. For
        // depth 3, n0 and n1 are sequences and n2 is the trace.
        for (int i = 0; i + 1 < depth; ++i) {
            xml += "<GraphicNode id=\"n" + std::to_string(i) +
                   "\"><Parameters><Parameter index=\"0\" isArray=\"true\"><ArrayParameter index=\"0\" id=\"n" +
                   std::to_string(i + 1) + "\"/></Parameter></Parameters></GraphicNode>";
        }
        xml += "</Object>" + traceOf("n" + std::to_string(depth - 1), "") + "</Actions>";
    } else {
        // Here the trace is the outermost object and needs something to read, so the depth must be
        // at least 2.
        xml += traceOf("n0", R"(<ArrayParameter index="0" id="n1"/>)") +
               "</Actions><Functions><Object descriptor=\"quorvent.scripts.functionBool.operators.Not\">";
        // Makes depth - 2 negations between the trace and the true value. For depth 4, n1 and n2
        // are negations and n3 is the value, so the trace prints true.
        for (int i = 1; i + 1 < depth; ++i) {
            xml += "<GraphicNode id=\"n" + std::to_string(i) + "\"><Parameters><Parameter index=\"0\" id=\"n" +
                   std::to_string(i + 1) + "\"/></Parameters></GraphicNode>";
        }
        xml += "</Object></Functions><Values><Object descriptor=\"quorvent.scripts.functionBool.BoolValue\" id=\"n" +
               std::to_string(depth - 1) + "\" scope=\"TEMP\" value=\"true\"/></Values>";
    }
    return xml + start("n0") + "</Module>";
}

// The limit applies alike to actions inside actions and to values inside values. Too deep a
// trigger is refused when the module is parsed, so the recursion of execute is not entered for it.
TEST_F(ModuleParserTest, NestingIsBoundedAtParseSoNoScriptRunsOutOfStack) {
    const int bound = static_cast<int>(ModuleParser::maxNestingDepth);
    struct Case {
        bool sequences;
        int depth;
        bool accepted;
    };
    // The limit is inclusive: exactly bound is accepted and bound + 1 is refused. The depth of
    // 50000 also shows that wiring and measuring such a chain does not itself exhaust the stack.
    for (const Case& c : {Case{true, bound, true}, Case{true, bound + 1, false}, Case{true, 50000, false},
                          Case{false, bound, true}, Case{false, 50000, false}}) {
        SCOPED_TRACE(testing::Message() << (c.sequences ? "sequences " : "negations ") << c.depth);
        // All that a case leaves behind is reset before the next parse. An entry for Start kept
        // from an accepted case would make the later check for a null action fail, and old log
        // lines would spoil the counts.
        content = std::make_shared<ModuleContent>();
        failures.clear();
        readies = 0;
        log.clear();
        run(nested(c.sequences, c.depth));
        EXPECT_EQ(readies, 1);
        if (c.accepted) {
            EXPECT_TRUE(failures.empty());
            runAction("Start", "Start");
            // Each pair of negations cancels out, so the trace prints true when depth - 2 is even
            // and false when it is odd. The parity is computed because bound may be changed.
            const bool truth = (c.depth - 2) % 2 == 0;
            EXPECT_EQ(log.count("verbose", c.sequences ? "trace script : "
                                           : truth     ? "trace script : true"
                                                       : "trace script : false"),
                      1u);
            continue;
        }
        // A refused trigger leaves no entry, so nothing can start the deep chain afterwards. The
        // message names n0, the outermost object, and not the place where the limit was passed.
        EXPECT_EQ(content->find("Start", "Start"), nullptr);
        EXPECT_EQ(failures, std::vector<std::string>{"ERROR in loading the scenario => the Start "
                                                     "trigger \"t\" runs n0, whose objects nest deeper than " +
                                                     std::to_string(bound)});
    }
}

// The placements name in:A and in:B, while the Actions section has just "in". The part after the
// colon tells the placements apart, and both are made from the same node.
TEST_F(ModuleParserTest, OneGroupPlacedTwiceWiresEachPlacementToItsOwnOutput) {
    // The group's node "in" is made once in the file; each placement gets its own and wires its own output.
    run(R"(<Module>
      <Actions>
        <Object descriptor="quorvent.scripts.actions.container.DoAllSequentially">
          <GraphicNode id="seq"><Parameters><Parameter index="0" isArray="true">
            <ArrayParameter index="0" id="useA"/><ArrayParameter index="1" id="useB"/><ArrayParameter index="2" id="useA"/>
            </Parameter></Parameters></GraphicNode>
          <GraphicNode id="in"><Parameters><Parameter index="0" isArray="true">
            <ArrayParameter index="0" id="out"/></Parameter></Parameters></GraphicNode>
        </Object>)" +
        traceOf("x", R"(<ArrayParameter index="0" id="wordX"/>)") +
        traceOf("y", R"(<ArrayParameter index="0" id="wordY"/>)") +
        R"(</Actions>
      <Values>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="wordX" scope="TEMP" value="x"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="wordY" scope="TEMP" value="y"/>
      </Values>
      <Groups>
        <Object>
          <NodeElems><NodeElem id="in" isRoot="true"/></NodeElems>
          <Outputs><Object><GraphicNode id="out"><Parameters><Parameter index="0" id="x"/></Parameters></GraphicNode></Object></Outputs>
          <GraphicNode id="useA"><NodeElems><NodeElem id="in:A"/></NodeElems><Outputs><Output id="out"/></Outputs></GraphicNode>
        </Object>
        <Object>
          <NodeElems><NodeElem id="in" isRoot="true"/></NodeElems>
          <Outputs><Object><GraphicNode id="out"><Parameters><Parameter index="0" id="y"/></Parameters></GraphicNode></Object></Outputs>
          <GraphicNode id="useB"><NodeElems><NodeElem id="in:B"/></NodeElems><Outputs><Output id="out"/></Outputs></GraphicNode>
        </Object>
      </Groups>)" +
        start("seq") + "</Module>");

    EXPECT_TRUE(failures.empty());
    runAction("Start", "Start");
    std::vector<std::string> traces;
    for (const auto& entry : log.entries()) {
        traces.push_back(entry.message);
    }
    // With one node shared by both placements, the wiring of one would show in the other and the
    // words could not differ. The sequence enters useA a second time at its end, which gives x
    // again.
    EXPECT_EQ(traces, (std::vector<std::string>{"trace script : x", "trace script : y", "trace script : x"}));
}

// setActions works instance by instance: for an instance it names, the new triggers take the place
// of the whole old set and are not merged into it.
TEST_F(ModuleParserTest, SetActionsReplacesTheTriggersOfEachInstanceItNames) {
    run("<Module><Actions>" + traceOf("a", "") + "</Actions>" + start("a") + "</Module>");
    auto door = std::make_shared<quorvent::scripts::actions::Action>("door");
    auto bell = std::make_shared<quorvent::scripts::actions::Action>("bell");
    // An extra trigger under Start that the new set does not contain, to tell replacing from
    // merging.
    content->triggerTable.set("Start", "Other", bell);

    parser->setActions({{"Start", {{"Start", door}}}, {"guard", {{"Click", bell}, {"Talk", door}}}});

    // The pointers are compared, so the table has to hold the very actions passed in. "Other" is
    // gone because Start was named, and guard, which had no entry before, is created with both its
    // triggers.
    EXPECT_EQ(content->find("Start", "Start"), door);
    EXPECT_EQ(content->find("Start", "Other"), nullptr);
    EXPECT_EQ(content->find("guard", "Click"), bell);
    EXPECT_EQ(content->find("guard", "Talk"), door);
}

// The actions a and b hold each other as inputs, and a ring of shared pointers does not free
// itself. The content has to cut the ring when it goes.
TEST_F(ModuleParserTest, ObjectsThatNameEachOtherInARingGoWithTheirContent) {
    std::weak_ptr<quorvent::scripts::actions::Action> ring;
    run(R"(<Module><Actions><Object descriptor="quorvent.scripts.actions.container.DoAllNow">
          <GraphicNode id="a"><Parameters><Parameter index="0" isArray="true"><ArrayParameter index="0" id="b"/></Parameter></Parameters></GraphicNode>
          <GraphicNode id="b"><Parameters><Parameter index="0" isArray="true"><ArrayParameter index="0" id="a"/></Parameter></Parameters></GraphicNode>
        </Object></Actions>)" +
        start("a") + "</Module>");
    // The weak pointer watches without owning. The shared pointer returned by action() dies at the
    // end of this statement, so the test does not keep the ring alive itself.
    ring = action("Start", "Start");
    ASSERT_FALSE(ring.expired());
    // Both owners are released, because the parser was given the content too and could keep it
    // alive.
    parser = nullptr;
    content = nullptr;
    EXPECT_TRUE(ring.expired());
}

// Builds the parser by hand, since run would go on to the end of the parse.
TEST_F(ModuleParserTest, ARingWiredBeforeItsParseIsStoppedGoesWithItsContent) {
    // Stopped before its end, the parse cannot know the ring: the content must still take the inputs back, or
    // the two actions outlive it (the sanitized build reports them as leaked).
    parser = std::make_shared<ModuleParser>(
        testsupport::parseXml(document,
                              R"(<Module><Actions><Object descriptor="quorvent.scripts.actions.container.DoAllNow">
          <GraphicNode id="a"><Parameters><Parameter index="0" isArray="true"><ArrayParameter index="0" id="b"/></Parameter></Parameters></GraphicNode>
          <GraphicNode id="b"><Parameters><Parameter index="0" isArray="true"><ArrayParameter index="0" id="a"/></Parameter></Parameters></GraphicNode>
        </Object></Actions>)" + start("a") +
                                  "</Module>"),
        &module, content, &globals, &externs, &enums, &library, [this] { ++readies; }, nullptr, nullptr);
    // The first call makes the objects and the second wires the trigger's action, which closes the
    // ring. The check that the parser is not finished makes sure that the stop falls between the
    // wiring and the end.
    parser->parse(0.05);
    parser->parse(0.05);
    ASSERT_FALSE(parser->isFinished());
    parser->stop();
    parser = nullptr;
    content = nullptr;
    EXPECT_EQ(readies, 0);
}

// The trigger names an id that does not exist, so going on would produce a failure. That makes the
// empty failure list meaningful: stop has prevented the wiring that would have reported it.
TEST_F(ModuleParserTest, AStoppedParserCallsNothingMore) {
    parser = std::make_shared<ModuleParser>(
        testsupport::parseXml(document,
                              "<Module><Actions>" + traceOf("tr", "") + "</Actions>" + start("missing") + "</Module>"),
        &module, content, &globals, &externs, &enums, &library, [this] { ++readies; },
        [this](const std::string& reason) { failures.push_back(reason); }, nullptr);
    parser->parse(0.05);
    parser->stop();
    // A stopped parser counts as finished, so a loop that waits for isFinished ends, though no
    // ready callback has come. Being finished therefore does not by itself mean that the content
    // is complete.
    EXPECT_TRUE(parser->isFinished());
    EXPECT_EQ(readies, 0);
    EXPECT_TRUE(failures.empty());
}

} // namespace
} // namespace quorvent::standard::scripts::parser
