/*
 * Checks the action that leads the player through a list's start page, its points and its end page
 * in a web view. A page ends by going to a closing address whose success parameter decides whether
 * the next page comes, the same one is shown again or the run stops. Progress is kept by list name
 * outside the single action, so a later run with another list of the same name resumes it. For
 * that reason each test uses list names of its own. run() builds and executes an action, close()
 * plays the page's answer, and page() tells where the run stands.
 */
#include "game/scenarioScript/poi/DisplayListOfPOI.h"

#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "support/ScriptFixtures.h"
#include "support/WebPageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace scenarioScript::poi {
namespace {

using quorvent::scripts::ScriptValue;
using testsupport::scripts::Step;

// A list of `points` points named `name`, whose pages are https://pages.test/<name>/<page>.html.
std::shared_ptr<ListOfPOIValue> tour(const std::string& name, int points) {
    // With 0 points the list has only its start and end pages; with 3 a full run takes five pages,
    // the points being numbered from 0.
    auto elements = std::make_shared<ScriptValue::Array>();
    for (int index = 0; index < points; ++index) {
        elements->emplace_back("https://pages.test/" + name + "/poi" + std::to_string(index) + ".html");
    }
    auto list = std::make_shared<ListOfPOIValue>(elements);
    list->setExtName(name);
    list->setStartUrl("https://pages.test/" + name + "/start.html");
    list->setEndUrl("https://pages.test/" + name + "/end.html");
    return list;
}

class DisplayListOfPOITest : public ::testing::Test {
protected:
    // The optional parameters are set only when asked for, so the default call also covers an
    // action that never received them.
    std::shared_ptr<DisplayListOfPOI> run(const std::shared_ptr<ListOfPOIValue>& list, bool ignoreFail = false,
                                          const std::shared_ptr<Step>& onManualClose = nullptr) {
        auto action = std::make_shared<DisplayListOfPOI>();
        action->setParameter(0, ScriptValue(list));
        if (ignoreFail) {
            auto truth = std::make_shared<quorvent::scripts::functionBool::BoolValue>();
            truth->setValue(true);
            action->setParameter(1, ScriptValue(truth));
        }
        if (onManualClose) {
            // Cast to the base class so that the script value is built from an action pointer and
            // not from the test's own step type.
            action->setParameter(
                2, ScriptValue(std::static_pointer_cast<quorvent::scripts::actions::Action>(onManualClose)));
        }
        // Counts for the whole fixture, so a second run in the same test raises it to 2.
        action->completed.addOnce([this] { ++completions; });
        // Most callers drop the returned pointer while a page is still open, so the fixture keeps
        // the action alive until the test ends.
        kept.push_back(action);
        action->execute();
        return action;
    }
    // The page shown now, by its file name without the game's parameters ("poi1" for .../poi1.html?...).
    std::string page() const {
        // For ".../three/poi1.html?a=b" the search finds ".html", then goes back from there to the
        // nearest slash, so slashes in the parameters do not matter, and "poi1" remains. A page
        // has to be shown.
        const std::string shown = fixture.shown();
        const std::size_t end = shown.find(".html");
        return shown.substr(shown.rfind('/', end) + 1, end - shown.rfind('/', end) - 1);
    }
    // The page shown now closes with the data.
    void close(const std::string& data) { fixture.pageGoesTo("https://pages.test/done?closeview&" + data); }

    testsupport::game::PageFixture fixture;
    int completions = 0;
    std::vector<std::shared_ptr<DisplayListOfPOI>> kept;
};

TEST_F(DisplayListOfPOITest, EveryPagePassedInOrderThenTheNextRunStartsAgain) {
    const auto list = tour("three", 3);
    const auto action = run(list);
    std::vector<std::string> pages;
    // Five steps: the start, three points and the end. The name is noted before the page closes,
    // because closing already brings up the next one.
    for (int step = 0; step < 5; ++step) {
        pages.push_back(page());
        // The game has to stay paused on every page, not just on the first.
        EXPECT_TRUE(fixture.allPaused());
        close("success=true");
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"start", "poi0", "poi1", "poi2", "end"}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fixture.nonePaused());
    EXPECT_TRUE(fixture.log.contains("debug", "DisplayListOfPOI for \"three\" is over."));
    EXPECT_TRUE(fixture.log.contains("debug", "Showing POI screen n°1 of ListOfPOI \"three\"."));
    fixture.settle();
    EXPECT_TRUE(fixture.webViews.pages().empty());
    // One view served every page.
    action->execute();
    // Finishing the list resets its progress, so the same action begins at the start page again
    // instead of staying at the end.
    EXPECT_EQ(page(), "start");
}

TEST_F(DisplayListOfPOITest, AFailedPageIsShownAgainAndAPassedOneMovesOn) {
    run(tour("retry", 0));
    close("success=false");
    EXPECT_EQ(page(), "start");
    // A closing address without the success parameter counts as a failure and leaves a warning, so
    // the page is repeated.
    close("other=1");
    EXPECT_EQ(page(), "start");
    EXPECT_TRUE(fixture.log.contains("warning", "success parameter not returned by webpage, considered as failed."));
    // The value is compared without regard to case, and "1" passes as well, as the last close here
    // shows.
    close("success=TRUE");
    EXPECT_TRUE(fixture.log.contains("debug", "success parameter is returned by webpage : true"));
    // No points: the end page follows the start.
    EXPECT_EQ(page(), "end");
    close("success=1");
    EXPECT_EQ(completions, 1);
}

TEST_F(DisplayListOfPOITest, AManualCloseEndsTheRunWhichResumesThereLater) {
    run(tour("resumed", 3));
    // Two passes, for the start and the first point, leave the run on "poi1".
    close("success=true");
    close("success=true");
    EXPECT_EQ(page(), "poi1");
    // A manual close completes the action although pages remain, and leaves the position where it
    // is.
    close("success=ManualClose");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fixture.nonePaused());
    EXPECT_TRUE(fixture.log.contains("debug",
                                     "User manually closed LBG : calls OnManualClose action then quits "
                                     "current ListOfPOI, it can be resumed later."));
    // Another value of the same name goes on from there.
    run(tour("resumed", 3), true);
    // The list object is a new one, so only the shared name can have led to this page. A run
    // without stored progress would show "start".
    EXPECT_EQ(page(), "poi1");
    // Even with ignore fail.
    close("success=manualclose");
    EXPECT_EQ(completions, 2);
    // Both runs must have used one stored progression, since a second entry of the same name would
    // make the position ambiguous.
    const auto count = std::ranges::count_if(DisplayListOfPOI::progressions(),
                                             [](const auto& progression) { return progression->extName == "resumed"; });
    EXPECT_EQ(count, 1);
}

TEST_F(DisplayListOfPOITest, TheRunEndsOnlyOnceTheManualCloseActionHas) {
    // The false makes a step that does not finish by itself, which leaves a gap between its start
    // and its end to look into.
    const auto onManualClose = std::make_shared<Step>("after", false);
    run(tour("later", 1), false, onManualClose);
    close("success=manualclose");
    EXPECT_EQ(onManualClose->runs, 1);
    // The step has started but not finished, so the run must still be waiting.
    EXPECT_EQ(completions, 0);
    onManualClose->finish();
    EXPECT_EQ(completions, 1);
}

TEST_F(DisplayListOfPOITest, WithIgnoreFailEveryPagePasses) {
    run(tour("lenient", 1), true);
    // A reported failure, a missing parameter and empty data all pass here, one for each of the
    // three pages.
    close("success=false");
    EXPECT_EQ(page(), "poi0");
    close("nothing=1");
    EXPECT_EQ(page(), "end");
    EXPECT_TRUE(fixture.log.contains("debug", "success parameter is ignored."));
    close("");
    EXPECT_EQ(completions, 1);
}

// The start address is never set and the first element is empty, so both are skipped and the run
// opens directly on "poi1".
TEST_F(DisplayListOfPOITest, AnElementWithoutAddressCountsAsPassedWithAWarning) {
    auto elements = std::make_shared<ScriptValue::Array>();
    elements->emplace_back("");
    elements->emplace_back("https://pages.test/gaps/poi1.html");
    auto list = std::make_shared<ListOfPOIValue>(elements);
    list->setExtName("gaps");
    list->setEndUrl("");
    run(list);
    EXPECT_EQ(page(), "poi1");
    EXPECT_TRUE(fixture.log.contains("warning",
                                     "The start screen of ListOfPOI \"gaps\" has no address: it counts as "
                                     "passed."));
    EXPECT_TRUE(fixture.log.contains("warning",
                                     "The POI screen n°0 of ListOfPOI \"gaps\" has no address: it counts "
                                     "as passed."));
    // Passing the only real page leads to the end screen, which has no address either, so the run
    // completes without showing anything more.
    close("success=true");
    EXPECT_TRUE(fixture.log.contains("warning",
                                     "The end screen of ListOfPOI \"gaps\" has no address: it counts as "
                                     "passed."));
    EXPECT_EQ(completions, 1);
    // A list with no address at all ends at once.
    auto bare = std::make_shared<ListOfPOIValue>();
    // Start and end are both skipped within execute(), and the count goes from 1 to 2 without any
    // page being closed.
    bare->setExtName("bare");
    run(bare);
    EXPECT_EQ(completions, 2);
}

TEST_F(DisplayListOfPOITest, APageThatIsLostEndsTheRunWhereItStands) {
    run(tour("lost", 2));
    close("success=true");
    // The failure strikes on "poi0", after the start page was passed.
    fixture.webViews.page().fail("the web browser ended", platform::web::WebViewClient::pageLost);
    fixture.settle();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fixture.nonePaused());
    EXPECT_TRUE(fixture.log.mentions("warning", "could not be shown: the web browser ended."));
    run(tour("lost", 2));
    // The lost page was not counted as passed, so the next run shows it again, without going back
    // to the start.
    EXPECT_EQ(page(), "poi0");
}

TEST_F(DisplayListOfPOITest, WithoutWebViewsTheRunEndsAtOnce) {
    // Must be switched off before run(), which executes the action right away.
    fixture.webViews.supported = false;
    run(tour("none", 1));
    // The action gives up the run as a whole and still completes exactly once, so a scenario can
    // go on where web views are unavailable.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fixture.log.contains(
        "error",
        "Web view not supported on this platform yet : \"StageWebView not supported on this platform!\", "
        "skipping"));
    EXPECT_TRUE(fixture.log.contains("debug", "DisplayListOfPOI for \"none\" is over."));
}

} // namespace
} // namespace scenarioScript::poi
