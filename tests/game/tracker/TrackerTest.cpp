#include "game/tracker/Tracker.h"

#include "quorvent/scripts/ScriptValue.h"
#include "support/FakeTrackerPage.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tracker {
namespace {

using Json = nlohmann::ordered_json;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class TrackerTest : public ::testing::Test {
protected:
    TrackerTest() {
        tracker.ready.add([this](bool success) { ready.push_back(success); });
        tracker.init();
    }

    testsupport::RecordingLog log;
    testsupport::FakeTrackerPage page;
    Tracker tracker{page.loop};
    std::vector<bool> ready;
};

struct SetterCase {
    std::string name;
    std::function<void(Tracker&)> set;
    std::vector<std::string> calls;
    std::string warning{};
};

TEST_F(TrackerTest, ExtensionSettersCheckAndFormatTheirValuesAndSendEachAtOnce) {
    const std::vector<SetterCase> cases = {
        {"completion", [](Tracker& t) { t.setCompletion(true); }, {R"(AddExtension("completion", "true"))"}},
        {"success", [](Tracker& t) { t.setSuccess(false); }, {R"(AddExtension("success", "false"))"}},
        {"response", [](Tracker& t) { t.setResponse("Blue door"); }, {R"(AddExtension("response", "Blue door"))"}},
        {"health", [](Tracker& t) { t.setHealth(250); }, {R"(AddExtension("health", "250"))"}},
        {"progress bounds",
         [](Tracker& t) { t.setProgress(0), t.setProgress(1); },
         {R"(AddExtension("progress", "0"))", R"(AddExtension("progress", "1"))"}},
        {"progress high",
         [](Tracker& t) { t.setProgress(1.2); },
         {R"(AddExtension("progress", "1.2"))"},
         "Progress recommended between 0 and 1 (current: 1.2)"},
        {"score low",
         [](Tracker& t) { t.setScore(-0.5); },
         {R"(AddExtension("score", "-0.5"))"},
         "Score recommended between 0 and 1 (current: -0.5)"},
        {"score large",
         [](Tracker& t) { t.setScore(1e21); },
         {R"(AddExtension("score", "1e+21"))"},
         "Score recommended between 0 and 1 (current: 1e+21)"},
        {"position",
         [](Tracker& t) { t.setPosition(1, 2.5, 0); },
         {R"(AddExtension("position", "{\"x\":1, \"y\": 2.5, \"z\": 0}"))"}},
        {"setVar null",
         [](Tracker& t) { t.setVar("mood", quorvent::scripts::ScriptValue()); },
         {R"(AddExtension("mood", "null"))"}},
        {"setVar number",
         [](Tracker& t) { t.setVar("mood", quorvent::scripts::ScriptValue(0.25)); },
         {R"(AddExtension("mood", "0.25"))"}},
        {"health nan", [](Tracker& t) { t.setHealth(nan); }, {}, "Health must be a valid float, ignoring."},
        {"progress nan", [](Tracker& t) { t.setProgress(nan); }, {}, "Progress must be a valid float, ignoring."},
        {"score nan", [](Tracker& t) { t.setScore(nan); }, {}, "Score must be a valid float, ignoring."},
        {"position nan",
         [](Tracker& t) { t.setPosition(1, nan, 0); },
         {},
         "Position x, y or z cannot be null, ignoring."},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        page.webViews.page().evaluated.clear();
        log.clear();
        c.set(tracker);
        EXPECT_EQ(page.calls(), c.calls);
        if (c.warning.empty()) {
            EXPECT_TRUE(log.entries().empty());
        } else {
            EXPECT_EQ(log.entries().size(), 1u);
            EXPECT_TRUE(log.contains("warning", c.warning));
        }
    }
}

TEST_F(TrackerTest, OnceReadyThePageIsFlushedEvery3000MsAndOnlyTellingAnswersAreLogged) {
    page.advance(5000);
    EXPECT_TRUE(page.calls().empty());
    page.load();
    EXPECT_EQ(ready, std::vector<bool>{true});
    page.advance(2999);
    EXPECT_TRUE(page.calls().empty());
    page.advance(1);
    EXPECT_EQ(page.calls(), std::vector<std::string>{"Flush()"});
    log.clear();
    page.answer("FlushCallback", "\"Nothing to flush\"", true);
    EXPECT_TRUE(log.entries().empty());
    // The cycle does not wait for answers.
    page.advance(3000);
    page.advance(3000);
    EXPECT_EQ(page.calls().size(), 3u);
    page.answer("FlushCallback", "\"Nothing to flush\"", false);
    EXPECT_TRUE(log.contains("info", "flush failed : \"Nothing to flush\""));
    page.advance(3000);
    // The data as the runtime writes JSON: numbers without a decimal point that only the reading gave them.
    page.answer("FlushCallback", R"({"sent":2.0,"kept":1e2})", true);
    EXPECT_TRUE(log.contains("info", R"(flush success : {"sent":2,"kept":100})")) << log.problems();
}

TEST(TrackerWithoutBackEndTest, AFailedCreationIsLoggedReadyIsFalseBeforeInitReturnsAndNothingIsEverSent) {
    testsupport::RecordingLog log;
    testsupport::FakeTrackerPage page;
    page.webViews.supported = false;
    Tracker tracker(page.loop);
    std::vector<bool> ready;
    tracker.ready.add([&](bool success) { ready.push_back(success); });
    tracker.init();
    EXPECT_EQ(ready, std::vector<bool>{false});
    EXPECT_TRUE(log.contains("error", "StageWebView not supported on this platform ! Game will not be tracked."));
    bool answered = false;
    tracker.flush([&](const Json&, bool) { answered = true; });
    tracker.completable.completed("Game/Skerrowin", true, 1);
    page.advance(10000);
    EXPECT_TRUE(page.webViews.pages().empty());
    EXPECT_FALSE(answered);
}

TEST(TrackerWithoutBackEndTest, AConfigurationWithoutThePageAddressIsAFailedCreation) {
    testsupport::RecordingLog log;
    testsupport::FakeTrackerPage page;
    quorvent::standard::file::configuration::Parameters::global()->remove("mobile-tracker-url");
    Tracker tracker(page.loop);
    std::vector<bool> ready;
    tracker.ready.add([&](bool success) { ready.push_back(success); });
    tracker.init();
    EXPECT_EQ(ready, std::vector<bool>{false});
    EXPECT_TRUE(log.contains("error", "The configuration has no \"mobile-tracker-url\" ! Game will not be tracked."));
    EXPECT_TRUE(page.webViews.pages().empty());
}

} // namespace
} // namespace tracker
