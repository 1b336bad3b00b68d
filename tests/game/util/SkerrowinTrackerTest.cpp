/*
 * Checks the tracker's life on a fake page: reports wait in a queue until the login and then the
 * start are answered, go out in order, and from then on pass straight to the page. A refused login
 * or start, a game without a player or a missing web view ends the waiting and drops the queue
 * with one log line. A page that loads again is logged in again and given back what no answered
 * flush had covered. The tests play the page's side by calling its callbacks by name, and read the
 * calls it received.
 */
#include "game/util/SkerrowinTracker.h"

#include "game/Application.h"
#include "support/FakeTrackerPage.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace util {
namespace {

using Json = nlohmann::ordered_json;

// The arguments are those connect() passes to lazyConnect, so both must change together.
const std::string loginCall = R"(LoginSkerrowin("access-7", "code-9"))";
const std::string initialized = R"(ActionTrace("initialized", "game", "Game/SkerrowinQuorvent"))";

// The game's tracker on a loaded page, with what its connection callback heard.
class SkerrowinTrackerTest : public ::testing::Test {
protected:
    // The tracker is initialised before the page loads, so it is already listening when the load
    // is announced.
    SkerrowinTrackerTest() {
        tracker.init();
        page.load();
    }

    // Keeps the callback's data and outcome as one text, such as "true true" for an accepted
    // start. A refusal shows as the page's error followed by false.
    void connect() {
        tracker.lazyConnect("access-7", "code-9", [this](const Json& data, bool success) {
            heard.push_back(data.dump() + (success ? " true" : " false"));
        });
    }

    // The game reports its start while the login is still on its way.
    void reportStart() {
        // These three calls make four queue entries, because progressed sends its value ahead as a
        // separate AddExtension call. The figure 4 in the drop messages and waiting counts below
        // rests on this.
        tracker.completable.initialized("Game/SkerrowinQuorvent", tracker::type::Completable::game);
        tracker.gameObject.interacted("NPC/Hall/Guard", tracker::type::TrackedGameObject::npc);
        tracker.completable.progressed("Quest", 0.5, tracker::type::Completable::quest);
    }

    // The log is built first and destroyed last, so it is there for the whole life of the page and
    // tracker. The tracker takes the page's loop and must come after the page.
    testsupport::RecordingLog log;
    testsupport::FakeTrackerPage page;
    Application application{Application::RecordOnly{}};
    SkerrowinTracker tracker{page.loop};
    std::vector<std::string> heard;
};

// An accepted login alone does not connect the tracker: it only sends Start(). The queue is
// released, and the callback heard, once the start is answered too.
TEST_F(SkerrowinTrackerTest, ReportsWaitForTheStartAndThenGoOutInOrder) {
    reportStart();
    connect();
    EXPECT_EQ(page.calls(), std::vector<std::string>{loginCall});
    // Written back as the runtime writes JSON: 100, not 100.0.
    page.answer("LoginSkerrowinCallback", R"({"actor":{"name":"Ada","points":100.0}})", true);
    EXPECT_EQ(application.trackerUser, R"({"actor":{"name":"Ada","points":100}})");
    EXPECT_TRUE(log.contains("debug", R"(Tracker - Login OK : {"actor":{"name":"Ada","points":100}})"));
    EXPECT_EQ(page.calls().back(), "Start()");
    EXPECT_FALSE(tracker.connected());
    page.answer("StartCallback", "true", true);
    EXPECT_TRUE(log.contains("debug", "Tracker - Start OK"));
    EXPECT_TRUE(tracker.connected());
    EXPECT_EQ(heard, std::vector<std::string>{"true true"});
    EXPECT_EQ(page.calls(), (std::vector<std::string>{
                                loginCall,
                                "Start()",
                                initialized,
                                R"(ActionTrace("interacted", "npc", "NPC/Hall/Guard"))",
                                R"(AddExtension("progress", "0.5"))",
                                R"(ActionTrace("progressed", "quest", "Quest"))",
                            }));
    // Connected: straight to the page.
    tracker.accessible.accessed("Cellar");
    EXPECT_EQ(page.calls().back(), R"(ActionTrace("accessed", "accessible", "Cellar"))");
    EXPECT_EQ(tracker.waiting(), 0u);
}

// Each 3000 step asks for a flush, but a flush directly behind a waiting one is merged with it.
TEST_F(SkerrowinTrackerTest, FlushesWaitAsOneAndTheFirstCycleAfterTheStartReachesThePage) {
    page.advance(3000);
    page.advance(3000);
    EXPECT_TRUE(page.calls().empty());
    reportStart();
    page.advance(3000);
    page.advance(3000);
    // One flush from the first two steps, four reports, and one flush from the last two: 1 + 4 + 1
    // = 6.
    EXPECT_EQ(tracker.waiting(), 6u);
    connect();
    page.answer("LoginSkerrowinCallback", "{}", true);
    page.answer("StartCallback", "{}", true);
    // Login and start plus the six waiting entries make 8 calls, with the flushes still at both
    // ends of the reports.
    EXPECT_EQ(page.calls().size(), 8u);
    EXPECT_EQ(page.calls()[2], "Flush()");
    EXPECT_EQ(page.calls().back(), "Flush()");
    page.answer("FlushCallback", R"({"sent":4})", true);
    EXPECT_TRUE(log.contains("info", R"(flush success : {"sent":4})"));
    // With the tracker connected, the next cycle sends its flush to the page at once, as the ninth
    // call.
    page.advance(3000);
    EXPECT_EQ(page.calls().back(), "Flush()");
    EXPECT_EQ(page.calls().size(), 9u);
}

// The refusal reaches the callback with the page's own error, and no user is stored on the
// application.
TEST_F(SkerrowinTrackerTest, ARefusedLoginNeverStartsAndDropsTheWaitingReportsWithOneLine) {
    reportStart();
    connect();
    page.answer("LoginSkerrowinCallback", R"("unknown token")", false);
    EXPECT_EQ(page.calls(), std::vector<std::string>{loginCall});
    EXPECT_EQ(heard, std::vector<std::string>{R"("unknown token" false)"});
    EXPECT_TRUE(log.contains("debug", "Tracker - Login failed"));
    EXPECT_TRUE(log.contains("warning", "Tracker - 4 reports dropped: tracking did not start."));
    EXPECT_FALSE(application.trackerUser.has_value());
    // Clearing the log first proves that later reports and flush cycles are discarded silently, so
    // the warning appears once and not for every report.
    log.clear();
    reportStart();
    page.advance(3000);
    EXPECT_EQ(page.calls(), std::vector<std::string>{loginCall});
    EXPECT_TRUE(log.entries().empty());
}

// The login succeeds here, so Start() is sent, but the four reports are still dropped when the
// start is refused. Later reports add no page call either.
TEST_F(SkerrowinTrackerTest, ARefusedStartLeavesTheTrackerUnconnected) {
    reportStart();
    connect();
    page.answer("LoginSkerrowinCallback", "{}", true);
    page.answer("StartCallback", R"("closed")", false);
    EXPECT_EQ(page.calls(), (std::vector<std::string>{loginCall, "Start()"}));
    EXPECT_EQ(heard, std::vector<std::string>{R"("closed" false)"});
    EXPECT_TRUE(log.contains("debug", "Tracker - Start failed"));
    EXPECT_TRUE(log.contains("warning", "Tracker - 4 reports dropped: tracking did not start."));
    EXPECT_FALSE(tracker.connected());
    reportStart();
    EXPECT_EQ(page.calls().size(), 2u);
}

// Giving up on the login empties the queue and also stops later reports and flush cycles from
// filling it again.
TEST_F(SkerrowinTrackerTest, WithoutAPlayerToLogInNothingWaitsForTracking) {
    reportStart();
    tracker.withoutLogin();
    EXPECT_TRUE(log.contains("info", "Tracker - no player to log in: the game is not tracked (4 reports dropped)."));
    EXPECT_EQ(tracker.waiting(), 0u);
    reportStart();
    page.advance(3000);
    EXPECT_EQ(tracker.waiting(), 0u);
    EXPECT_TRUE(page.calls().empty());
}

// With a limit of 512, the loop makes 522 reports, Item/0 to Item/521. The ten oldest give way, so
// the queue runs from Item/10 to Item/521, and ten overflows still give a single warning.
TEST_F(SkerrowinTrackerTest, TheQueueKeepsTheNewestReportsAndWarnsOnceWhenItOverflows) {
    for (std::size_t i = 0; i < SkerrowinTracker::maxWaiting + 10; ++i) {
        tracker.gameObject.interacted("Item/" + std::to_string(i));
    }
    EXPECT_EQ(tracker.waiting(), SkerrowinTracker::maxWaiting);
    EXPECT_EQ(
        log.count("warning", "Tracker - more than 512 reports wait for tracking to start: the oldest are dropped."),
        1u);
    connect();
    page.answer("LoginSkerrowinCallback", "{}", true);
    page.answer("StartCallback", "{}", true);
    // The two extra calls are the login and the start, which makes index 2 the first released
    // report.
    ASSERT_EQ(page.calls().size(), SkerrowinTracker::maxWaiting + 2);
    EXPECT_EQ(page.calls()[2], R"(ActionTrace("interacted", "gameobject", "Item/10"))");
    EXPECT_EQ(page.calls().back(), R"(ActionTrace("interacted", "gameobject", "Item/521"))");
}

// What the page was sent and no flush sent on is lost with the page: the player is logged in again, and it goes
// out again before what came meanwhile; what a flush sent on does not.
TEST_F(SkerrowinTrackerTest, APageOpenedAgainIsLoggedInAndStartedAgainAndGetsWhatItLost) {
    reportStart();
    connect();
    page.answer("LoginSkerrowinCallback", "{}", true);
    page.answer("StartCallback", "{}", true);
    // This first flush is answered, so the four start reports count as sent on. The access to the
    // cellar and the second flush come later and get no answer, which leaves exactly those two to
    // be repeated.
    page.advance(3000);
    ASSERT_EQ(page.calls().back(), "Flush()");
    page.answer("FlushCallback", R"({"sent":3})", true);
    tracker.accessible.accessed("Cellar");
    page.advance(3000);
    ASSERT_EQ(page.calls().back(), "Flush()");

    const std::size_t before = page.calls().size();
    page.load();
    EXPECT_TRUE(log.contains("warning",
                             "Tracker - the tracker page was opened again: the player is logged in again, "
                             "and 2 reports go out again once tracking starts."));
    EXPECT_FALSE(tracker.connected());
    // Made while no page is connected, so it has to queue behind the two repeated entries.
    tracker.gameObject.interacted("Item/Hall/lamp", tracker::type::TrackedGameObject::item);
    // The lost page's answer to its flush never comes; one that comes now is the new page's.
    page.answer("FlushCallback", R"({"sent":0})", true);
    // A flush answer in this state must neither release the queue nor drop the entries that are to
    // be repeated; only the new login call has gone out.
    EXPECT_EQ(std::vector<std::string>(page.calls().begin() + static_cast<std::ptrdiff_t>(before), page.calls().end()),
              std::vector<std::string>{loginCall});
    page.answer("LoginSkerrowinCallback", "{}", true);
    page.answer("StartCallback", "{}", true);
    EXPECT_TRUE(tracker.connected());
    EXPECT_EQ(std::vector<std::string>(page.calls().begin() + static_cast<std::ptrdiff_t>(before), page.calls().end()),
              (std::vector<std::string>{loginCall, "Start()", R"(ActionTrace("accessed", "accessible", "Cellar"))",
                                        "Flush()", R"(ActionTrace("interacted", "item", "Item/Hall/lamp"))"}));
    // The caller heard the first connection only.
    EXPECT_EQ(heard, std::vector<std::string>{"{} true"});

    // Sent on by the new page's flush: a page opened once more gets nothing of it again.
    page.answer("FlushCallback", R"({"sent":2})", true);
    // The answered flush covered the cellar report sent before it, but not the lamp report sent
    // after it. That one alone is repeated.
    page.load();
    EXPECT_TRUE(log.contains("warning",
                             "Tracker - the tracker page was opened again: the player is logged in again, "
                             "and 1 reports go out again once tracking starts."));
    page.answer("LoginSkerrowinCallback", "{}", true);
    page.answer("StartCallback", "{}", true);
    EXPECT_EQ(page.calls().back(), R"(ActionTrace("interacted", "item", "Item/Hall/lamp"))");
}

// A page opened again before anyone logged in is waited for as the first one was.
TEST_F(SkerrowinTrackerTest, APageOpenedAgainBeforeTheLoginLeavesTheReportsWaiting) {
    reportStart();
    page.load();
    EXPECT_TRUE(page.calls().empty());
    EXPECT_EQ(tracker.waiting(), 4u);
    EXPECT_FALSE(log.mentions("warning", "Tracker - "));
}

// Support is switched off before init, which is where the tracker finds that it cannot start. The
// report made earlier is dropped there, and the one made afterwards never enters the queue.
TEST(SkerrowinTrackerWithoutPageTest, WithoutAWebViewReportsAreDroppedWithOneLine) {
    testsupport::RecordingLog log;
    testsupport::FakeTrackerPage page;
    page.webViews.supported = false;
    SkerrowinTracker tracker(page.loop);
    tracker.completable.initialized("Game/SkerrowinQuorvent", tracker::type::Completable::game);
    tracker.init();
    EXPECT_TRUE(log.contains("warning", "Tracker - 1 reports dropped: tracking did not start."));
    tracker.completable.initialized("Game/SkerrowinQuorvent");
    EXPECT_EQ(tracker.waiting(), 0u);
}

} // namespace
} // namespace util
