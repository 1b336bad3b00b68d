#include "game/util/ExternsJsonReader.h"

#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/mixed/ListOrGameValue.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "platform/Folders.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "support/GameFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;
using quorvent::scripts::ScriptValue;
using scenarioScript::mixed::ListOrGameValue;
using scenarioScript::poi::ListOfPOIValue;

// The extern variables a scenario project declares, read by a reader that applies entries to them.
class ExternsJsonReaderTest : public testing::Test {
protected:
    ExternsJsonReaderTest() {
        pugi::xml_document document;
        document.load_string(R"(<GlobalValues>
            <Object descriptor="quorvent.scripts.functionInt.IntValue" id="e1" name="count" value="1"/>
            <Object descriptor="quorvent.scripts.functionString.StringValue" id="e2" name="title" value="none"/>
            <Object descriptor="scenarioScript.poi.ListOfPOIValue" id="e3" name="tour"/>
            <Object descriptor="scenarioScript.mixed.ListOrGameValue" id="e4" name="next"/>
            </GlobalValues>)");
        vars.parse(document.child("GlobalValues"));
    }

    void apply(const char* entries) {
        for (const ordered_json& entry : ordered_json::parse(entries)) {
            reader.readVarContent(entry, vars);
        }
    }
    ScriptValue value(const char* name) const { return vars.getByName(name)->getValue(); }
    std::shared_ptr<ListOfPOIValue> tour() const {
        return std::dynamic_pointer_cast<ListOfPOIValue>(vars.getByName("tour"));
    }
    std::shared_ptr<ListOrGameValue> next() const {
        return std::dynamic_pointer_cast<ListOrGameValue>(vars.getByName("next"));
    }
    static std::vector<std::string> texts(const ListOfPOIValue& list) {
        std::vector<std::string> result;
        for (const ScriptValue& element : *list.getList()) {
            result.push_back(element.toText());
        }
        return result;
    }

    testsupport::game::ScopedGameGlobals globals;
    testsupport::RecordingLog log;
    quorvent::scripts::ScriptsGlobalVars vars;
    util::ExternsJsonReader reader;
};

TEST_F(ExternsJsonReaderTest, PlainValuesTakeATextOrTheTextOfTheirValueField) {
    const struct {
        const char* entries;
        double count;
        const char* title;
    } cases[] = {
        {R"([{"name": "count", "type": "Int", "value": "3"}])", 3, "none"},
        {R"([{"name": "count", "type": "Int", "value": {"value": "3"}}])", 3, "none"},
        {R"([{"name": "count", "value": 4}, {"name": "title", "type": "", "value": true}])", 4, "true"},
        {R"([{"name": "title", "value": "first"}, {"name": "title", "value": "second"}])", 1, "second"},
        {R"([{"name": "undeclared", "value": "x"}, {"value": "x"}, 7, {"name": "count", "value": "5"}])", 5, "none"},
    };
    for (const auto& c : cases) {
        vars.reinitAllGlobalVar();
        apply(c.entries);
        EXPECT_EQ(value("count").toNumber(), c.count) << c.entries;
        EXPECT_EQ(value("title").toText(), c.title) << c.entries;
    }
    EXPECT_EQ(log.problems(), "");
}

TEST_F(ExternsJsonReaderTest, APlainValueWithoutTextIsSkippedWithAWarning) {
    apply(R"([{"name": "title", "value": null}, {"name": "title", "value": {"other": "x"}},
              {"name": "title", "value": ["x"]}, {"name": "title"}])");
    EXPECT_EQ(value("title").toText(), "none");
    EXPECT_EQ(log.count("warning", "The extern \"title\" has no text value, skipping."), 4u);
}

TEST_F(ExternsJsonReaderTest, AListOfPOIGetsItsNamePagesAndPoints) {
    tour()->setStartUrl("https://poi.test/kept");
    apply(R"([{"name": "tour", "type": "ListOfPOI", "value": {"endUrl": "https://poi.test/end",
              "list": ["https://poi.test/1", "poi/2.html", 3]}}])");
    EXPECT_EQ(tour()->getExtName(), "tour");
    EXPECT_EQ(tour()->getStartUrl(), "https://poi.test/kept");
    EXPECT_EQ(tour()->getEndUrl(), "https://poi.test/end");
    EXPECT_EQ(texts(*tour()), (std::vector<std::string>{"https://poi.test/1", "poi/2.html", "3"}));
    EXPECT_EQ(log.problems(), "");
}

TEST_F(ExternsJsonReaderTest, AListOfPOIThatCannotBeReadIsLoggedAndTheNextEntriesStillRead) {
    apply(R"([{"name": "tour", "type": "ListOfPOI", "value": {"startUrl": "https://poi.test/s", "list": "nope"}},
              {"name": "title", "type": "ListOfPOI", "value": {"list": []}},
              {"name": "count", "value": "9"}])");
    EXPECT_TRUE(log.contains("error", "Error while reading ListOfPOI \"tour\" properties, ignoring."));
    EXPECT_TRUE(log.contains("error", "Error while reading ListOfPOI \"title\" properties, ignoring."));
    // What came before the fault stays.
    EXPECT_EQ(tour()->getStartUrl(), "https://poi.test/s");
    EXPECT_TRUE(tour()->getList()->empty());
    EXPECT_EQ(value("count").toNumber(), 9);
}

TEST_F(ExternsJsonReaderTest, RefusedAddressesAreLeftOutAsIfAbsent) {
    apply(R"j([{"name": "tour", "type": "ListOfPOI", "value": {"startUrl": "javascript:alert(1)",
              "endUrl": "https://poi.test/end", "list": ["https://poi.test/1", "../../etc/passwd"]}},
              {"name": "next", "type": "ListOrGame", "value": "file:///etc/passwd"}])j");
    EXPECT_EQ(tour()->getStartUrl(), "");
    EXPECT_EQ(tour()->getEndUrl(), "https://poi.test/end");
    EXPECT_TRUE(tour()->getList()->empty());
    EXPECT_EQ(next()->getGame(), nullptr);
    EXPECT_EQ(log.problems(),
              "warning: The extern \"tour\" names the address \"javascript:alert(1)\", which is refused (scheme "
              "\"javascript\" is not allowed): it is left out\n"
              "warning: The extern \"tour\" names the address \"../../etc/passwd\", which is refused (parent folder "
              "in path): it is left out\n"
              "warning: The extern \"next\" names the address \"file:///etc/passwd\", which is refused (the file lies "
              "outside the application folder): it is left out\n");
}

// The browser reads "\\" as "/" and drops tabs: a tour's page leads nowhere else than the check reads.
TEST_F(ExternsJsonReaderTest, ATourPageSpeltToLeaveTheContentFolderIsLeftOut) {
    platform::Folders::setApplication("/opt/skerrowin/content");
    apply(R"j([{"name": "tour", "type": "ListOfPOI", "value": {
              "startUrl": "file:///opt/skerrowin/content/..\\..\\..\\etc\\hostname",
              "endUrl": "file:///opt/skerrowin/content/.\t./.\t./.\t./etc/hostname",
              "list": ["file:///opt/skerrowin/content/pages\\poi.html", ".\t./.\t./etc/hostname"]}}])j");
    platform::Folders::setApplication({});
    EXPECT_EQ(tour()->getStartUrl(), "");
    EXPECT_EQ(tour()->getEndUrl(), "");
    EXPECT_TRUE(tour()->getList()->empty());
    EXPECT_EQ(log.problems(),
              "warning: The extern \"tour\" names the address \"file:///opt/skerrowin/content/..\\..\\..\\etc\\"
              "hostname\", which is refused (the file lies outside the application folder): it is left out\n"
              "warning: The extern \"tour\" names the address \"file:///opt/skerrowin/content/.\t./.\t./.\t./etc/"
              "hostname\", which is refused (the file lies outside the application folder): it is left out\n"
              "warning: The extern \"tour\" names the address \".\t./.\t./etc/hostname\", which is refused (a "
              "control character in the address): it is left out\n");
}

TEST_F(ExternsJsonReaderTest, AListOrGameHoldsAMiniGameForATextAndANamedListForAnObject) {
    apply(R"([{"name": "next", "type": "ListOrGame", "value": "https://games.test/quiz"}])");
    ASSERT_NE(next()->getGame(), nullptr);
    EXPECT_FALSE(next()->isList());
    EXPECT_EQ(next()->getGame()->getValue().toText(), "https://games.test/quiz");

    apply(R"([{"name": "next", "type": "ListOrGame", "value": {"startUrl": "https://poi.test/s",
              "list": ["https://poi.test/a"]}}])");
    ASSERT_TRUE(next()->isList());
    EXPECT_EQ(next()->getGame(), nullptr);
    EXPECT_EQ(next()->getList()->getExtName(), "next");
    EXPECT_EQ(next()->getList()->getStartUrl(), "https://poi.test/s");
    EXPECT_EQ(texts(*next()->getList()), std::vector<std::string>{"https://poi.test/a"});
    EXPECT_EQ(log.problems(), "");
}

TEST_F(ExternsJsonReaderTest, AListOrGameThatCannotBeReadKeepsWhatItHeld) {
    apply(R"([{"name": "next", "type": "ListOrGame", "value": "https://games.test/quiz"},
              {"name": "next", "type": "ListOrGame", "value": {"list": {"a": 1}}},
              {"name": "next", "type": "ListOrGame", "value": 12},
              {"name": "title", "type": "ListOrGame", "value": "https://games.test/quiz"}])");
    ASSERT_NE(next()->getGame(), nullptr);
    EXPECT_EQ(log.problems(),
              "error: Error while reading ListOfPOI value for mixed ListOrGame \"next\" properties, ignoring.\n"
              "error: Error while reading ListOfPOI value for mixed ListOrGame \"next\" properties, ignoring.\n"
              "warning: The extern \"title\" is no ListOrGame value, skipping.\n");
}

// The layouts, read into the entries a project would take.
class LayoutReader : public util::ExternsJsonReader {
public:
    void readExternsContent(const ordered_json& entries) override { taken.push_back(entries); }
    std::vector<ordered_json> taken;
};

TEST(ExternsJsonReaderLayoutTest, AnArrayOrAnObjectWithAnExternsArrayIsRead) {
    testsupport::RecordingLog log;
    LayoutReader reader;
    reader.read(ordered_json::parse(R"([{"name": "a"}])"));
    reader.read(ordered_json::parse(R"({"version": 2, "externs": [{"name": "b"}]})"));
    for (const char* refused : {R"({"version": 2})", R"({"externs": {"name": "c"}})", R"("externs")", "null"}) {
        reader.read(ordered_json::parse(refused));
    }
    ASSERT_EQ(reader.taken.size(), 2u);
    EXPECT_EQ(reader.taken[0].dump(), R"([{"name":"a"}])");
    EXPECT_EQ(reader.taken[1].dump(), R"([{"name":"b"}])");
    EXPECT_TRUE(log.contains("info", "Old externs json format detected."));
    EXPECT_TRUE(log.contains("info", "New externs json format detected."));
    EXPECT_EQ(log.count("warning",
                        "Externs content is not properly formatted, should be an array (old format) or an "
                        "object with an \"externs\" field containing an array (new format). Skipping..."),
              4u);
}

TEST(ExternsJsonReaderLayoutTest, WithoutAScenarioProjectNothingIsApplied) {
    testsupport::RecordingLog log;
    util::ExternsJsonReader().read(ordered_json::parse(R"([{"name": "a", "value": "b"}])"));
    EXPECT_TRUE(log.contains("warning", "No scenario project to take the externs: they are not applied"));
}

} // namespace
