/*
 * Exercises the tables that turn XML into global variables and enum values, and the controller
 * that decides which component classes pass their values to a log callback. The fixture first
 * fills the global class registry and the global enum types, because the parse calls get no
 * registry of their own and must resolve descriptor texts into objects. The table tests then
 * follow one path: parse, look up by id and by name, and dispose. The controller test authorizes
 * classes, installs callbacks, and counts what reaches them.
 */
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/ScriptEnums.h"
#include "quorvent/scripts/ScriptLogController.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/RecordingLog.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::scripts {
namespace {

using tools::container::classKey;

class ScriptTablesTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test while both globals live as long as the process, so
    // registerAll and add must bear being repeated with the same names.
    ScriptTablesTest() {
        ScriptClasses::registerAll(tools::factory::ClassRegistry::global());
        enums::EnumTypes::global().add("game.Mood", {"calm", "angry"});
    }

    testsupport::RecordingLog log;
    // pugixml nodes are handles into their document, so the document is a member and outlives the
    // parse calls that read it.
    pugi::xml_document document;
};

TEST_F(ScriptTablesTest, ValuesAreFoundByTheirFirstIdOrNameAndGoBackToTheirFileText) {
    ScriptsGlobalVars vars;
    vars.parse(testsupport::parseXml(document, R"(<GlobalValues>
        <Object descriptor="quorvent.scripts.functionInt.IntValue" id="a" name="score" value="3"/>
        <Object descriptor="quorvent.scripts.functionInt.IntValue" id="a" name="other" value="9"/>
        <Object descriptor="no.such.Value" id="b" name="lost" value="1"/>
        <Object descriptor="quorvent.scripts.actions.standard.Empty" id="c" name="action" value="1"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="d" name="said" value="a &amp; b"/>
    </GlobalValues>)"));

    // Three of the five objects remain: "no.such.Value" names no known class, and the Empty action
    // is a known class but not a value.
    ASSERT_EQ(vars.getGlobalVars().size(), 3u);
    // Two objects share the id "a", and the first one, with 3, wins. The second is still kept and
    // can be reached by its name, as the next line shows.
    EXPECT_EQ(vars.getById("a")->toInt(), 3);
    EXPECT_EQ(vars.getByName("other")->toInt(), 9);
    EXPECT_EQ(vars.getById("b"), nullptr);
    EXPECT_EQ(vars.getByName("action"), nullptr);
    // The XML parser decodes the entity, so the stored text has a bare ampersand.
    EXPECT_EQ(vars.getById("d")->toString(), "a & b");

    // Changes the first object with id "a" only, the one named "score". A name that is not in the
    // table is ignored.
    vars.setGlobalVarById("a", 7);
    vars.setGlobalVarByName("other", 8);
    vars.setGlobalVarByName("nobody", 1);
    EXPECT_EQ(vars.getByName("score")->toInt(), 7);
    EXPECT_EQ(vars.getById("a")->toInt(), 7);
    // Brings each variable back to the text it was parsed from: "score" goes from 7 to 3 and
    // "other" from 8 to 9.
    vars.reinitAllGlobalVar();
    EXPECT_EQ(vars.getByName("score")->toInt(), 3);
    EXPECT_EQ(vars.getByName("other")->toInt(), 9);
    vars.dispose();
    EXPECT_TRUE(vars.getGlobalVars().empty());
    // The dropped objects and the write to an unknown name have left no trace in the log either.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ScriptTablesTest, EnumsKeepTheLaterOfTwoIdsAndBothNames) {
    ScriptEnums table;
    table.parse(testsupport::parseXml(document, R"(<Enums>
        <Object descriptor="game.Mood" id="m" name="first" value="calm"/>
        <Object descriptor="game.Mood" id="m" name="second" value="angry"/>
        <Object descriptor="game.Unknown" id="u" name="third" value="calm"/>
    </Enums>)"));

    // For a repeated id the later object wins here, which is the opposite of what the global
    // variables do. Both objects stay reachable by name, so "first" still gives "calm".
    EXPECT_EQ(table.get("m")->getValue().toText(), "angry");
    EXPECT_EQ(table.getByName("first")->getValue().toText(), "calm");
    EXPECT_EQ(table.getByName("second"), table.get("m"));
    EXPECT_EQ(table.get("u"), nullptr);
    table.dispose();
    EXPECT_EQ(table.get("m"), nullptr);
}

TEST_F(ScriptTablesTest, TheLogControllerServesExactlyTheClassesItLists) {
    std::vector<std::string> triggers;
    // Counts calls of the value callback. Its answer is true, which stands for a record that was
    // taken.
    int logged = 0;
    ScriptLogController controller(
        [&](const std::string& project, const std::string& module, const std::string& instance,
            const std::string& trigger) {
            triggers.push_back(project + "/" + module + "/" + instance + "/" + trigger);
        },
        [&](const log::SeNodeLogData&) {
            ++logged;
            return true;
        });
    // The values and the module keep plain addresses, so project and module are declared before
    // the values and outlive them.
    standard::scripts::components::ProjectScript project;
    project.name = "P";
    standard::scripts::components::ModuleScript module;
    module.name = "M";
    module.projectRef = &project;
    auto number = std::make_shared<functionInt::IntValue>();
    auto text = std::make_shared<functionString::StringValue>();
    number->setModuleRef(&module);
    text->setModuleRef(&module);
    EXPECT_FALSE(controller.isAuthorized(*number));

    controller.authorize(classKey<functionInt::IntValue>());
    controller.authorize(classKey<functionString::StringValue>());
    // Authorizing a class a second time gives one warning and changes nothing else.
    controller.authorize(classKey<functionInt::IntValue>());
    EXPECT_EQ(log.count("warning",
                        "ABORTED - The Loggable checker has already the class "
                        "[class quorvent.scripts.functionInt.IntValue] in the list"),
              1u);
    controller.setLogCallbackTo(number);
    controller.setLogCallbackTo(text);
    number->getValue();
    // How many records one getValue makes is left open. The count is only kept as a mark to
    // compare with later.
    const int bothLogging = logged;
    EXPECT_GT(bothLogging, 0);

    // The callback already installed on the number must fall silent once its class is taken off
    // the list, while the text, whose class is still listed, goes on logging.
    controller.deauthorized(classKey<functionInt::IntValue>());
    EXPECT_FALSE(controller.isAuthorized(*number));
    number->getValue();
    EXPECT_EQ(logged, bothLogging);
    text->getValue();
    EXPECT_GT(logged, bothLogging);

    controller.logTrigger(module, "door", "Click");
    EXPECT_EQ(triggers, std::vector<std::string>{"P/M/door/Click"});
    // With no callbacks at all, logTrigger must do nothing. Calling an empty std::function would
    // throw.
    ScriptLogController silent(nullptr, nullptr);
    silent.logTrigger(module, "door", "Click");
}

} // namespace
} // namespace quorvent::scripts
