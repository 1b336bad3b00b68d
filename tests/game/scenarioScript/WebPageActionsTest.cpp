// The script actions that show a full-screen page, over fake pages.
#include "game/scenarioScript/action/global/ShowWebView.h"
#include "game/scenarioScript/functions/global/IsMobile.h"
#include "game/scenarioScript/minigame/DisplayMiniGame.h"
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/poi/DisplayEnd.h"
#include "game/scenarioScript/poi/DisplayPOI.h"
#include "game/scenarioScript/poi/DisplayStart.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "game/scenarioScript/poi/POIValue.h"
#include "game/util/ScriptWebViewDisplayer.h"
#include "platform/Folders.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "support/ScriptFixtures.h"
#include "support/TempHome.h"
#include "support/WebPageFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace scenarioScript {
namespace {

using action::global::ShowWebView;
using minigame::DisplayMiniGame;
using minigame::MiniGameValue;
using poi::DisplayEnd;
using poi::DisplayPOI;
using poi::DisplayStart;
using poi::ListOfPOIValue;
using poi::POIValue;
using quorvent::scripts::ScriptValue;
using quorvent::scripts::actions::Action;
using quorvent::scripts::functionBool::BoolValue;
using quorvent::scripts::functionString::StringValue;
using testsupport::scripts::made;

template <class Value>
std::shared_ptr<Value> text(const std::string& value) {
    auto variable = std::make_shared<Value>();
    variable->setValue(value);
    return variable;
}

std::shared_ptr<BoolValue> truth(bool value) {
    auto variable = std::make_shared<BoolValue>();
    variable->setValue(value);
    return variable;
}

std::shared_ptr<ListOfPOIValue> tour(const std::string& start, const std::string& end) {
    auto list = std::make_shared<ListOfPOIValue>();
    list->setExtName("tour");
    list->setStartUrl(start);
    list->setEndUrl(end);
    return list;
}

// Runs page actions over the fixture's fake pages. A test runs an action, looks at what is shown,
// then lets the page go to an address with "closeview" in its query, which ends the page and gives
// the action the pairs that follow. Completions add up over the whole test, so later checks
// include the earlier runs.
class WebPageActionsTest : public ::testing::Test {
protected:
    // Runs the action, counting its completions; the test keeps it.
    void run(const std::shared_ptr<Action>& action) {
        // The action has to outlive this call, because a page completes it later and some tests
        // pass a temporary.
        kept.push_back(action);
        // The listener goes after one completion and is added anew here, so an action run twice is
        // counted once for each run.
        action->completed.addOnce([this] { ++completions; });
        action->execute();
    }

    testsupport::game::PageFixture fixture;
    int completions = 0;
    // Declared after the fixture and so destroyed before it, which releases the actions held here
    // while the fake pages still exist.
    std::vector<std::shared_ptr<Action>> kept;
};

TEST(ScriptWebViewDisplayerTest, RunningRunsThePageStepAndStopScanComesFirstAtEveryCompletion) {
    class Page : public util::ScriptWebViewDisplayer {
    public:
        // The base is constructed before `calls`, so it may only store this step; calling it
        // during construction would touch a vector that does not exist yet.
        Page() : ScriptWebViewDisplayer("Page", [this] { calls.push_back("show"); }) {}
        void stopScan() override { calls.push_back("stopScan"); }
        std::vector<std::string> calls;
    };
    Page page;
    page.completed.add([&page] { page.calls.push_back("listener"); });
    page.execute();
    // The second dispatch comes without another execute(), so stopScan() must stay attached after
    // its first call, and stay ahead of the listener added from outside.
    page.completed.dispatch();
    page.completed.dispatch();
    EXPECT_EQ(page.calls, (std::vector<std::string>{"show", "stopScan", "listener", "stopScan", "listener"}));
}

TEST_F(WebPageActionsTest, ThePoiPagesSetTheirOutputFromTheSuccessThePageGives) {
    // "TRUE" and "1" count as success, and so do "true" and "True" in the tests below; "yes", "0"
    // and an empty text do not. The logged text quotes the value as the page wrote it.
    const struct {
        const char* data;
        bool expected;
        const char* logged;
    } cases[] = {
        {"success=TRUE", true, "POI returned \"TRUE\" as success parameter"},
        {"success=1&x=2", true, "POI returned \"1\" as success parameter"},
        {"success=yes", false, "POI returned \"yes\" as success parameter"},
        {"success=0", false, "POI returned \"0\" as success parameter"},
        {"success=", false, "POI returned \"\" as success parameter"},
    };
    for (const auto& c : cases) {
        // Starting from the opposite value means that an output left alone fails the check.
        const auto out = truth(!c.expected);
        auto action = made<DisplayPOI>(text<POIValue>("https://pages.test/poi.html"));
        action->setParameter(2, ScriptValue(out));
        run(action);
        EXPECT_TRUE(fixture.allPaused());
        fixture.pageGoesTo(std::string("https://pages.test/poi.html?closeview&") + c.data);
        EXPECT_EQ(out->toBool(), c.expected) << c.data;
        EXPECT_TRUE(fixture.log.contains("verbose", c.logged)) << c.data;
        EXPECT_TRUE(fixture.nonePaused());
    }
    EXPECT_EQ(completions, 5);
    // Every run let its view go.
    EXPECT_TRUE(fixture.webViews.pages().empty());
}

TEST_F(WebPageActionsTest, APoiPageGetsItsStageAndAnEmptyAddressFailsAtOnce) {
    // Stage 0 must reach the page as "&stage=0": a zero is a stage of its own and not the same as
    // a missing parameter.
    auto withStage = made<DisplayPOI>(text<POIValue>("https://pages.test/poi.html"), testsupport::scripts::intValue(0));
    run(withStage);
    EXPECT_NE(fixture.shown().find("&stage=0"), std::string::npos) << fixture.shown();
    EXPECT_TRUE(fixture.log.contains("info", "Showing POI, url : https://pages.test/poi.html"));
    fixture.pageGoesTo("https://pages.test/poi.html?closeview");
    EXPECT_TRUE(fixture.log.contains("warning", "success parameter not returned by POI, considered as failed."));
    EXPECT_EQ(completions, 1);

    auto withoutStage = made<DisplayPOI>(text<POIValue>("https://pages.test/poi.html"));
    run(withoutStage);
    EXPECT_EQ(fixture.shown().find("stage="), std::string::npos) << fixture.shown();
    fixture.pageGoesTo("https://pages.test/poi.html?closeview&success=true");

    const auto out = truth(true);
    auto empty = made<DisplayPOI>(text<POIValue>(""));
    empty->setParameter(2, ScriptValue(out));
    // The first page already logged the warning about a missing success, so the log is emptied to
    // prove that the empty address causes it as well.
    fixture.log.clear();
    run(empty);
    // No page is moved for this run: the third completion comes from execute() itself, and the
    // output falls from true to false.
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(out->toBool());
    EXPECT_TRUE(fixture.log.contains("warning", "WebView URL is empty, skipping"));
    EXPECT_TRUE(fixture.log.contains("warning", "success parameter not returned by POI, considered as failed."));
}

TEST_F(WebPageActionsTest, TheStartAndEndPagesOfAList) {
    const auto out = truth(false);
    auto start = made<DisplayStart>(tour("https://pages.test/start.html", ""), out);
    run(start);
    EXPECT_TRUE(fixture.log.contains(
        "info", "Showing start screen of ListOfPOI \"tour\" => url : https://pages.test/start.html"));
    fixture.pageGoesTo("https://pages.test/start.html?closeview&success=true");
    EXPECT_TRUE(out->toBool());
    EXPECT_TRUE(fixture.log.contains("verbose", "Start screen returned \"true\" as success parameter"));

    auto end = made<DisplayEnd>(tour("", "https://pages.test/end.html"), out);
    run(end);
    fixture.pageGoesTo("https://pages.test/end.html?closeview&other=1");
    EXPECT_FALSE(out->toBool());
    EXPECT_TRUE(fixture.log.contains("warning", "success parameter not returned by end screen, considered as failed."));

    // Without an output the result is not read, and the warning comes whatever the page gave.
    auto startAlone = made<DisplayStart>(tour("https://pages.test/start.html", ""));
    run(startAlone);
    fixture.pageGoesTo("https://pages.test/start.html?closeview&success=true");
    // This wording names the start screen, so the earlier warning about the end screen cannot
    // satisfy it.
    EXPECT_TRUE(
        fixture.log.contains("warning", "success parameter not returned by start screen, considered as failed"));
    EXPECT_EQ(completions, 3);

    // A list without the page completes at once, its output untouched.
    out->setValue(true);
    // Each list has just the other page, which must not be shown in its place. Unlike an empty POI
    // address, which sets the output to false, a missing page writes nothing.
    run(made<DisplayEnd>(tour("https://pages.test/start.html", ""), out));
    run(made<DisplayStart>(tour("", "https://pages.test/end.html"), out));
    EXPECT_TRUE(fixture.log.contains("warning", "ListOfPOI doesn't have a defined end screen, skipping."));
    EXPECT_TRUE(fixture.log.contains("warning", "ListOfPOI doesn't have a defined start screen, skipping."));
    EXPECT_EQ(completions, 5);
    EXPECT_TRUE(out->toBool());
}

TEST_F(WebPageActionsTest, AMiniGameSetsItsOutputOnlyWhenGivenOne) {
    const auto out = truth(false);
    auto game = made<DisplayMiniGame>(text<MiniGameValue>("https://pages.test/game.html"), out);
    run(game);
    fixture.pageGoesTo("https://pages.test/game.html?closeview&success=True");
    EXPECT_TRUE(out->toBool());
    EXPECT_TRUE(fixture.log.contains("verbose", "MiniGame returned \"True\" as success parameter"));
    run(game);
    fixture.pageGoesTo("https://pages.test/game.html?closeview");
    EXPECT_FALSE(out->toBool());
    EXPECT_TRUE(fixture.log.contains("warning", "success parameter not returned by MiniGame, considered as failed."));

    fixture.log.clear();
    auto alone = made<DisplayMiniGame>(text<MiniGameValue>("https://pages.test/game.html"));
    run(alone);
    fixture.pageGoesTo("https://pages.test/game.html?closeview");
    run(made<DisplayMiniGame>(text<MiniGameValue>("")));
    EXPECT_EQ(completions, 4);
    // The whole text is compared, so the page that closed without `success` must have stayed
    // silent: a mini game without an output gives no warning about its result, unlike a start
    // page. The one line comes from the empty address.
    EXPECT_EQ(fixture.log.problems(), "warning: WebView URL is empty, skipping\n");
}

TEST_F(WebPageActionsTest, WithoutWebViewsEveryActionCompletesAtOnceWithItsError) {
    fixture.webViews.supported = false;
    const auto out = truth(true);
    run(made<DisplayPOI>(text<POIValue>("https://pages.test/poi.html"), testsupport::scripts::intValue(1), out));
    run(made<DisplayStart>(tour("https://pages.test/start.html", ""), out));
    run(made<DisplayMiniGame>(text<MiniGameValue>("https://pages.test/game.html"), out));
    run(made<ShowWebView>(text<StringValue>("https://pages.test/page.html")));
    EXPECT_EQ(completions, 4);
    // Still true: with no view to show, these actions report an error and do not write a failure
    // to their output.
    EXPECT_TRUE(out->toBool());
    // count() compares whole messages, so the two longer wordings looked up below are not among
    // these two.
    EXPECT_EQ(fixture.log.count("error", "Web view not supported on this platform yet, skipping"), 2U);
    EXPECT_TRUE(fixture.log.contains(
        "error",
        "Web view not supported on this platform yet : \"StageWebView not supported on this platform!\", "
        "skipping"));
    EXPECT_TRUE(fixture.log.contains("error",
                                     "Web view not supported on this platform yet, skipping. (error : "
                                     "StageWebView not supported on this platform!)."));
}

TEST_F(WebPageActionsTest, ShowWebViewStoresTheValueAfterTheFirstEqualsOfThePagesFirstPair) {
    // The pair's name does not matter, and just the first pair is read: "score=12&done=1" gives
    // "12". The cut is at the first equals sign, so "a=b=c" gives "b=c", and the value is not
    // decoded. A pair without an equals sign stores an empty text, while no data at all leaves the
    // output as it was.
    const struct {
        const char* data;
        const char* expected;
    } cases[] = {
        {"score=12&done=1", "12"}, {"a=b=c", "b=c"}, {"ok", ""}, {"v=x%20y+z", "x%20y+z"}, {"", "unchanged"},
    };
    for (const auto& c : cases) {
        const auto out = text<StringValue>("unchanged");
        auto action = std::make_shared<ShowWebView>();
        action->setParameter(0, ScriptValue(text<StringValue>("https://pages.test/page.html")));
        action->setParameter(2, ScriptValue(out));
        run(action);
        EXPECT_EQ(fixture.shown().find("param="), std::string::npos);
        fixture.pageGoesTo(std::string("https://pages.test/page.html?closeview&") + c.data);
        EXPECT_EQ(out->getValue().toText(), c.expected) << c.data;
    }
    EXPECT_EQ(completions, 5);
    // One message for each of the five rounds: without a parameter file the page is still shown,
    // just without "param=".
    EXPECT_EQ(fixture.log.count("info", "Invalid or unspecified JSON file !"), 5U);
}

// The parameter file lies in the application folder.
class ShowWebViewFileTest : public WebPageActionsTest {
protected:
    // `home` is constructed before this body runs and destroyed after the destructor's body, so
    // the directory exists for as long as it is set. The setting is global, and the destructor
    // clears it so that it does not carry over into later tests.
    ShowWebViewFileTest() { platform::Folders::setApplication(home.home()); }
    ~ShowWebViewFileTest() override { platform::Folders::setApplication({}); }

    void write(const std::string& name, const std::string& content) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before an action reads it.
        std::ofstream(home.home() / name, std::ios::binary) << content;
    }
    std::shared_ptr<ShowWebView> action(const std::string& file) {
        return made<ShowWebView>(text<StringValue>("https://pages.test/page.html"), text<StringValue>(file));
    }

    testsupport::TempHome home;
};

TEST_F(ShowWebViewFileTest, TheFilesJsonReachesThePageCompactAsParam) {
    write("param.json", "{\n  \"name\" : \"a & b\",\n  \"list\" : [ 1.0, 2.5 ]\n}\n");
    run(action("param.json"));
    // The file may still be loading when run() returns. The wait accepts either outcome, so a
    // failed load shows up at the next assert, with its log, and not as a wait that runs out.
    ASSERT_TRUE(fixture.settleUntil([&] { return completions > 0 || !fixture.shown().empty(); }));
    ASSERT_EQ(completions, 0) << fixture.log.problems();
    const std::string shown = fixture.shown();
    // Decoded, this is {"name":"a & b","list":[1,2.5]}: the spacing between tokens is gone and 1.0
    // is written as 1. The ampersand has to travel as %26, or it would start a new pair in the
    // query.
    EXPECT_NE(shown.find("param=%7B%22name%22%3A%22a%20%26%20b%22%2C%22list%22%3A%5B1%2C2.5%5D%7D"), std::string::npos)
        << shown;
    fixture.pageGoesTo("https://pages.test/page.html?closeview");
    EXPECT_EQ(completions, 1);
}

TEST_F(ShowWebViewFileTest, AFileThatCannotBeReadOrIsNotJsonEndsTheAction) {
    write("broken.json", "{\"a\": [1, 2");
    // One byte past the cap: 262144 bytes are allowed and this file has 262145. Spaces alone are
    // no JSON either, so the message expected below shows that the size is refused first.
    write("large.json", std::string(ShowWebView::maxParamBytes + 1, ' '));
    run(action("missing.json"));
    run(action("broken.json"));
    run(action("large.json"));
    ASSERT_TRUE(fixture.settleUntil([&] { return completions == 3; })) << fixture.log.problems();
    EXPECT_TRUE(fixture.webViews.pages().empty());
    EXPECT_TRUE(fixture.log.mentions("error", "The page parameter file \"broken.json\" is not JSON ("));
    // The reason follows the bracket, so the line above looks for a part of the message; the
    // message without a reason must not appear.
    EXPECT_EQ(fixture.log.count("error", "The page parameter file \"broken.json\" is not JSON"), 0U);
    EXPECT_TRUE(fixture.log.contains(
        "error", "The page parameter file \"missing.json\" could not be read: Couldn't read a file:// file"));
    EXPECT_TRUE(fixture.log.contains("error",
                                     "The page parameter file \"large.json\" could not be read: download of "
                                     "\"large.json\" refused: larger than the cap of 262144 bytes"));
    EXPECT_TRUE(fixture.nonePaused());
}

TEST_F(WebPageActionsTest, ShowWebViewWithoutAnAddressEndsWithItsError) {
    run(made<ShowWebView>(text<StringValue>("")));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fixture.log.contains("error", "No URL was given, stop webview launching"));
}

TEST(IsMobileTest, IsAlwaysTrueAndTakesNoParameter) {
    testsupport::RecordingLog log;
    functions::global::IsMobile isMobile;
    EXPECT_TRUE(isMobile.getValue().toTruth());
    // The refused parameter must not alter the answer, hence the second reading below.
    isMobile.setParameter(0, ScriptValue(true));
    EXPECT_TRUE(log.mentions("error", "setParameter()"));
    EXPECT_TRUE(isMobile.getValue().toTruth());
}

} // namespace
} // namespace scenarioScript
