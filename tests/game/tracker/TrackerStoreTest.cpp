// The game's tracker against our own tracker page in the real browser, with a real xAPI statement store
// (tests/tracker-page: `npm ci` there first) run on the loopback interface for the suite.
#include "game/Application.h"
#include "game/util/SkerrowinTracker.h"
#include "platform/MainLoop.h"
#include "platform/media/StageWebView.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/TempHome.h"
#include "support/TrackerStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace util {
namespace {

using testsupport::trackerActor;

using Json = nlohmann::ordered_json;
using quorvent::standard::file::configuration::Parameters;

const std::filesystem::path pageFolder = std::filesystem::path(QUORVENT_TEST_DATA) / ".." / "tracker-page";
using testsupport::ExpectedStatement;
using testsupport::expectStatements;
using testsupport::trackerActivityBase;
const std::string storeKey = "tracker-page";
const std::string storeSecret = "store-secret-41";

// The store's configuration: three players (one whose tracking is closed).
Json storeConfig() {
    return {
        {"port", 0},
        {"activityBase", trackerActivityBase},
        {"store", {{"key", storeKey}, {"secret", storeSecret}}},
        {"players",
         {{{"accessToken", "token-ada"}, {"trackingCode", "code-1"}, {"actor", trackerActor("ada")}},
          {{"accessToken", "token-bob"},
           {"trackingCode", "code-1"},
           {"actor", trackerActor("bob")},
           {"tracking", false}},
          {{"accessToken", "token-cy"}, {"trackingCode", "code-1"}, {"actor", trackerActor("cy")}}}},
    };
}

// Every statement in the store, oldest first, and the validator's findings, read by check.js.
Json readStore(const testsupport::TrackerStore& store) {
    return store.runScript("check.js", store.address("/xAPI/") + " " + storeKey + " " + storeSecret);
}

// What the connection's callback heard, once it has.
struct Outcome {
    std::optional<bool> success;
    Json data;
};

class TrackerStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const bool required = std::getenv("QUORVENT_REQUIRE_TRACKER_STORE") != nullptr;
        if (!std::filesystem::exists(pageFolder / "node_modules")) {
            s_skip = "the tracker page's packages are not installed (npm ci in tests/tracker-page)";
        } else if (!platform::media::StageWebView::isSupported()) {
            s_skip = "no web browser";
        }
        if (!s_skip.empty()) {
            if (required) {
                s_skip = "required, but " + s_skip;
            }
            return;
        }
        s_home = std::make_unique<testsupport::TempHome>();
        s_store = std::make_unique<testsupport::TrackerStore>(pageFolder, s_home->home(), storeConfig());
        s_loop = std::make_unique<platform::MainLoop>();
    }
    static void TearDownTestSuite() {
        s_store.reset();
        s_loop.reset();
        s_home.reset();
    }

    void SetUp() override {
        if (!s_skip.empty()) {
            if (s_skip.rfind("required", 0) == 0) {
                FAIL() << s_skip;
            }
            GTEST_SKIP() << s_skip;
        }
        ASSERT_TRUE(s_store->port().has_value()) << "the tracker page's server did not start";
        Parameters::initGlobal();
        Parameters::global()->setValue("mobile-tracker-url", s_store->address("/tracker/tracker.html"));
    }
    void TearDown() override {
        if (Parameters::global() != nullptr) {
            Parameters::global()->remove("mobile-tracker-url");
        }
    }

    static bool waitFor(const std::function<bool()>& done) {
        return testsupport::runUntil(*s_loop, done, std::chrono::seconds(60));
    }

    // A tracker made and connected as the game does it; the callback's answer lands in `outcome`.
    void connect(SkerrowinTracker& tracker, const std::string& accessToken) {
        tracker.ready.add([this, &tracker, accessToken](bool ready) {
            ASSERT_TRUE(ready);
            tracker.lazyConnect(accessToken, "code-1", [this](const Json& data, bool success) {
                outcome.data = data;
                outcome.success = success;
            });
        });
        tracker.init();
        ASSERT_TRUE(waitFor([this] { return outcome.success.has_value(); }));
    }

    // The store's statements whose actor is `name`, in the order stored.
    static std::vector<Json> statementsOf(const Json& read, const std::string& name) {
        std::vector<Json> found;
        for (const Json& statement : read.at("statements")) {
            if (statement.at("actor").value("name", "") == name) {
                found.push_back(statement);
            }
        }
        return found;
    }

    // The statements the page reports sent, from the logged flush answers.
    int sentByFlushes() const {
        const std::string success = "flush success : ";
        int sent = 0;
        for (const auto& entry : log.entries()) {
            if (entry.message.rfind(success, 0) == 0) {
                sent += Json::parse(entry.message.substr(success.size())).value("sent", 0);
            }
        }
        return sent;
    }

    std::string logged() const {
        std::string text;
        for (const auto& entry : log.entries()) {
            text += entry.criticality + " " + entry.message + "\n";
        }
        return text;
    }

    testsupport::RecordingLog log;
    Outcome outcome;

    static inline std::string s_skip;
    static inline std::unique_ptr<testsupport::TempHome> s_home;
    static inline std::unique_ptr<testsupport::TrackerStore> s_store;
    static inline std::unique_ptr<platform::MainLoop> s_loop;
};

TEST_F(TrackerStoreTest, APlayReachesTheStoreAsValidStatementsOfTheProfileInOrderWithNothingLost) {
    const std::string odd = "He said \"no\", C:\\temp\\ and\nthen\u2028left \xC3\xA9 </script>";
    SkerrowinTracker tracker(*s_loop);
    // Reported while the page loads and the login is on its way.
    tracker.completable.initialized("Game/SkerrowinQuorvent", tracker::type::Completable::game);
    connect(tracker, "token-ada");
    ASSERT_EQ(outcome.success, true);
    EXPECT_EQ(outcome.data, Json({{"started", true}}));
    tracker.gameObject.interacted("NPC/Hall/Guard", tracker::type::TrackedGameObject::npc);
    tracker.setHealth(0.8);
    tracker.setPosition(3, 2.5, 0);
    tracker.gameObject.interacted("Item/Hall/Old Key", tracker::type::TrackedGameObject::item);
    tracker.completable.progressed("Quest/Find the key", 0.5, tracker::type::Completable::quest);
    tracker.setCompletion(true);
    tracker.completable.completed("Quest/Find the key", true, 0.75, tracker::type::Completable::quest);
    tracker.alternative.selected("Dialog/Guard", odd, quorvent::scripts::ScriptValue(),
                                 tracker::type::Alternative::dialog);
    // The tracker's own 3000 ms flushes carry them to the store.
    ASSERT_TRUE(waitFor([&] { return sentByFlushes() >= 6; })) << logged();
    EXPECT_EQ(sentByFlushes(), 6);

    const Json read = readStore(*s_store);
    ASSERT_FALSE(read.is_discarded());
    EXPECT_EQ(read.at("invalid"), Json::array());
    const auto statements = statementsOf(read, "ada");
    const std::string sg = "https://w3id.org/xapi/seriousgames/";
    const std::vector<ExpectedStatement> expected = {
        {"http://adlnet.gov/expapi/verbs/initialized", "Game/SkerrowinQuorvent", sg + "activity-types/serious-game",
         nullptr},
        {"http://adlnet.gov/expapi/verbs/interacted", "NPC/Hall/Guard", sg + "activity-types/non-player-character",
         nullptr},
        {"http://adlnet.gov/expapi/verbs/interacted",
         "Item/Hall/Old%20Key",
         sg + "activity-types/item",
         {{"extensions",
           {{sg + "extensions/health", 0.8}, {sg + "extensions/position", {{"x", 3}, {"y", 2.5}, {"z", 0}}}}}}},
        {"http://adlnet.gov/expapi/verbs/progressed",
         "Quest/Find%20the%20key",
         sg + "activity-types/quest",
         {{"extensions", {{sg + "extensions/progress", 0.5}}}}},
        {"http://adlnet.gov/expapi/verbs/completed",
         "Quest/Find%20the%20key",
         sg + "activity-types/quest",
         {{"completion", true}, {"success", true}, {"score", {{"scaled", 0.75}}}}},
        {"https://w3id.org/xapi/adb/verbs/selected",
         "Dialog/Guard",
         sg + "activity-types/dialog-tree",
         {{"response", odd}}},
    };
    expectStatements(Json(statements), expected, "ada");
    EXPECT_TRUE(log.contains("debug", "Tracker - Login OK : {\"actor\":" + trackerActor("ada").dump() + "}"));
    EXPECT_TRUE(log.contains("debug", "Tracker - Start OK"));
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.message.find("token-ada"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("code-1"), std::string::npos) << entry.message;
    }
}

TEST_F(TrackerStoreTest, ARefusedLoginNeverStartsAndNothingReachesTheStore) {
    SkerrowinTracker tracker(*s_loop);
    tracker.completable.initialized("Game/SkerrowinQuorvent", tracker::type::Completable::game);
    connect(tracker, "token-nobody");
    EXPECT_EQ(outcome.success, false);
    EXPECT_EQ(outcome.data, Json({{"error", "unknown access token or tracking code"}}));
    EXPECT_TRUE(log.contains("debug", "Tracker - Login failed"));
    EXPECT_FALSE(log.contains("debug", "Tracker - Start failed"));
    EXPECT_TRUE(log.contains("warning", "Tracker - 1 reports dropped: tracking did not start."));
    tracker.gameObject.interacted("NPC/Hall/Guard");
    EXPECT_FALSE(tracker.connected());
}

TEST_F(TrackerStoreTest, ARefusedStartLeavesThePlayerUntrackedAndTheStoreWithoutTheirStatements) {
    SkerrowinTracker tracker(*s_loop);
    tracker.completable.initialized("Game/SkerrowinQuorvent", tracker::type::Completable::game);
    connect(tracker, "token-bob");
    EXPECT_EQ(outcome.success, false);
    EXPECT_EQ(outcome.data, Json({{"error", "tracking is closed"}}));
    EXPECT_TRUE(log.contains("debug", "Tracker - Start failed"));
    tracker.gameObject.interacted("NPC/Hall/Guard");
    const Json read = readStore(*s_store);
    ASSERT_FALSE(read.is_discarded());
    EXPECT_TRUE(statementsOf(read, "bob").empty());
}

TEST_F(TrackerStoreTest, APageThatNeverLoadsNeverMakesTheTrackerReady) {
    // The discard port: nothing listens on it here.
    Parameters::global()->setValue("mobile-tracker-url", "http://127.0.0.1:9/tracker.html?session=s3cret");
    SkerrowinTracker tracker(*s_loop);
    std::vector<bool> ready;
    tracker.ready.add([&](bool success) { ready.push_back(success); });
    tracker.init();
    tracker.completable.initialized("Game/SkerrowinQuorvent", tracker::type::Completable::game);
    ASSERT_TRUE(waitFor([&] { return log.mentions("warning", "The tracker page failed: "); }));
    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(log.contains("info", "Loading the tracker page \"http://127.0.0.1:9/tracker.html?session=***\"."));
    EXPECT_EQ(tracker.waiting(), 1u);
}

} // namespace
} // namespace util
