// The game program itself tracked into a real statement store: the real program headless with the real
// clock, its tracker page ours (tests/tracker-page: `npm ci` there first) on the loopback server of the store,
// the learning platform's callback file on a server of the test, and the scripted play of the hall of
// tests/data/game/tracker, whose scenario reports its quest to the tracker.
#include "platform/MainLoop.h"
#include "platform/media/StageWebView.h"
#include "support/ChildProcesses.h"
#include "support/GameFolder.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptEngine.h"
#include "support/TempHome.h"
#include "support/TrackerStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::trackerActor;

using Json = nlohmann::ordered_json;
using testsupport::GameProcess;
using testsupport::HttpResponse;
using testsupport::game::GameFolder;
using testsupport::scripts::testData;

const std::filesystem::path pageFolder = std::filesystem::path(QUORVENT_TEST_DATA) / ".." / "tracker-page";
using testsupport::trackerActivityBase;
const std::string storeKey = "tracker-page";
const std::string storeSecret = "store-secret-38";
const std::string trackingCode = "code-hall-4";
const std::string lampLit = "trace script : the lamp is lit";
// The browser starts, the page loads and the statements go out every 3 s, also in the sanitized build.
constexpr std::chrono::seconds patience(90);

// The store's configuration: a player who is tracked and one whose tracking is closed.
Json storeConfig() {
    return {
        {"port", 0},
        {"activityBase", trackerActivityBase},
        {"store", {{"key", storeKey}, {"secret", storeSecret}}},
        {"players",
         {{{"accessToken", "token-ada"}, {"trackingCode", trackingCode}, {"actor", trackerActor("ada")}},
          {{"accessToken", "token-bob"},
           {"trackingCode", trackingCode},
           {"actor", trackerActor("bob")},
           {"tracking", false}}}},
    };
}

// The frame from which the player could act, from the program's "playing from frame <n>".
int playingFrame(const GameProcess& game) {
    const std::string mark = "playing from frame ";
    const auto at = game.output().find(mark);
    return at == std::string::npos ? -1 : std::atoi(game.output().c_str() + at + mark.size());
}

// The statements the page reports sent, from the game's logged flush answers.
int sentByFlushes(const GameProcess& game) {
    const std::string success = "flush success : ";
    int sent = 0;
    for (auto at = game.log().find(success); at != std::string::npos; at = game.log().find(success, at + 1)) {
        const auto start = at + success.size();
        sent += Json::parse(game.log().substr(start, game.log().find('\n', start) - start), nullptr, false)
                    .value("sent", 0);
    }
    return sent;
}

// The quest as the store gets it.
std::vector<testsupport::ExpectedStatement> playedQuest() {
    const std::string adl = "http://adlnet.gov/expapi/verbs/";
    const std::string sg = "https://w3id.org/xapi/seriousgames/";
    const std::string quest =
        "Quest/Light%20the%20%22old%22%20lamp%2C%20C%3A%5Ctemp%5C%0Athen%E2%80%A8it%20is%20lit%20%C3%A9";
    return {
        {adl + "initialized", "Game/SkerrowinQuorvent", sg + "activity-types/serious-game", nullptr},
        {sg + "verbs/accessed", "Hall", "https://rage.e-ucm.es/xapi/seriousgames/activities/Reachable", nullptr},
        {adl + "initialized", quest, sg + "activity-types/quest", nullptr},
        {adl + "interacted", "NPC/Hall/keeper", sg + "activity-types/non-player-character", nullptr},
        {adl + "progressed", quest, sg + "activity-types/quest", {{"extensions", {{sg + "extensions/progress", 0.5}}}}},
        {adl + "interacted", "Item/Hall/lamp", sg + "activity-types/item", nullptr},
        {adl + "completed", quest, sg + "activity-types/quest", {{"success", true}, {"score", {{"scaled", 0.75}}}}},
    };
}

bool isStatement(const Json& statement, const testsupport::ExpectedStatement& expected) {
    return statement.at("verb").at("id") == expected.verb &&
           statement.at("object").at("id") == testsupport::trackerActivityBase + expected.id &&
           statement.value("result", Json()) == expected.result;
}

class TrackedPlayTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_skip.clear();
        if (!std::filesystem::exists(pageFolder / "node_modules")) {
            s_skip = "the tracker page's packages are not installed (npm ci in tests/tracker-page)";
        } else if (!platform::media::StageWebView::isSupported()) {
            s_skip = "no web browser";
        }
        if (!s_skip.empty() && std::getenv("QUORVENT_REQUIRE_TRACKER_STORE") != nullptr) {
            s_skip = "required, but " + s_skip;
        }
    }

    void SetUp() override {
        if (!s_skip.empty()) {
            if (s_skip.rfind("required", 0) == 0) {
                FAIL() << s_skip;
            }
            GTEST_SKIP() << s_skip;
        }
        store = std::make_unique<testsupport::TrackerStore>(pageFolder, home.home(), storeConfig());
        ASSERT_TRUE(store->port().has_value()) << "the tracker page's server did not start";
        server.ignoreQuery = true;
        server.route("/scenario.xml", HttpResponse(200, testData("game/tracker/scenario.xml")));
        environment.set("XDG_RUNTIME_DIR", home.home().string());
        // Text layout leaves fontconfig's process-long caches behind; they are no leak of the game.
        environment.set("ASAN_OPTIONS", "detect_leaks=0");
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("SDL_AUDIODRIVER", "dummy");
    }

    std::string storePage() const { return store->address("/tracker/tracker.html"); }

    // The game launched by the platform for the player of that access token, tracked at that page, played by
    // tests/data/game/tracker/play.txt.
    GameProcess play(const std::string& accessToken, const std::string& page) {
        const auto folder = home.home() / ("run-" + std::to_string(++m_runs));
        const GameFolder files(folder / "game", {{"default-scp-file", "scenario/scenario.xml"},
                                                 {"needed-files", "res/Hall.level"},
                                                 {"gui-file", "gui"},
                                                 {"mobile-tracker-url", page}});
        const Json callback = {{"sessionId", "s-4"},
                               {"userId", 4},
                               {"accessToken", accessToken},
                               {"trackingCode", trackingCode},
                               {"glps", {{{"scenarioFile", server.url("/scenario.xml")}}}}};
        server.route("/cb.json", HttpResponse(200, callback.dump()));
        return GameProcess(
            {"--headless", "--clock", "real", "--content", files.folder().string(), "--input",
             QUORVENT_TEST_DATA "/game/tracker/play.txt", "skerrowin://play?callback=" + server.url("/cb.json")},
            folder);
    }

    // Every statement in the store, oldest first, and the validator's findings, read by check.js.
    Json readStore() const {
        return store->runScript("check.js", store->address("/xAPI/") + " " + storeKey + " " + storeSecret);
    }

    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    std::unique_ptr<testsupport::TrackerStore> store;
    testsupport::LoopbackHttpServer server{platform::MainLoop::instance()};
    int m_runs = 0;

    static inline std::string s_skip;
};

TEST_F(TrackedPlayTest, APlayReachesTheStoreAsValidStatementsOfTheProfileInOrderWithNothingLost) {
    GameProcess game = play("token-ada", storePage());
    ASSERT_TRUE(game.waitFor([&] { return sentByFlushes(game) >= 7; }, patience)) << game.output() << game.log();
    // The clicks came once the hall could be played.
    EXPECT_GT(playingFrame(game), 0);
    EXPECT_LT(playingFrame(game), 240) << game.output();
    EXPECT_TRUE(game.shows(lampLit));
    EXPECT_EQ(sentByFlushes(game), 7);
    EXPECT_TRUE(game.logs("debug", "Tracker - Login OK : {\"actor\":" + trackerActor("ada").dump() + "}"))
        << game.log();
    EXPECT_TRUE(game.logs("debug", "Tracker - Start OK")) << game.log();
    EXPECT_TRUE(
        game.logs("info", "tracker connected and started callback => success : true, data : {\"started\":true}"))
        << game.log();
    EXPECT_FALSE(game.shows("token-ada")) << game.log();
    EXPECT_FALSE(game.shows(trackingCode)) << game.log();

    const Json read = readStore();
    ASSERT_FALSE(read.is_discarded());
    EXPECT_EQ(read.at("invalid"), Json::array());
    const Json& statements = read.at("statements");
    // The quest's name holds quotes, backslashes, a line break and U+2028: the page gets it unchanged.
    const std::string questName = "Quest/Light the \"old\" lamp, C:\\temp\\\nthen\u2028it is lit \u00e9";
    // The game's start and the hall reached come while the page loads and the player logs in: they wait.
    testsupport::expectStatements(statements, playedQuest(), "ada");
    if (HasFatalFailure()) {
        return;
    }
    for (const std::size_t i : {2, 4, 6}) {
        EXPECT_EQ(statements[i].at("object").at("definition").at("name").at("en-US"), questName) << i;
    }
}

// The browser's display killed once tracking started: the tracker page, opened again in a new browser, is logged
// in and started again, and what it had not sent yet reaches the store with the rest, in order. (A statement the
// lost page sent whose answer it did not live to give may come twice.)
TEST_F(TrackedPlayTest, ThePageOpenedAgainAfterItsBrowserEndedIsLoggedInAgainAndNothingIsLost) {
    GameProcess game = play("token-ada", storePage());
    ASSERT_TRUE(game.waitFor([&] { return game.logs("debug", "Tracker - Start OK"); }, patience))
        << game.output() << game.log();
    const auto display = testsupport::childNamed(game.pid(), "Xvfb");
    if (!display) {
        GTEST_SKIP() << "the browser runs without a private display here";
    }
    ASSERT_EQ(::kill(*display, SIGKILL), 0);
    ASSERT_TRUE(game.waitFor([&] { return game.shows("the tracker page was opened again"); }, patience))
        << game.output() << game.log();
    const std::vector<testsupport::ExpectedStatement> expected = playedQuest();
    Json statements;
    const auto stored = [&] {
        const Json read = readStore();
        if (read.is_discarded()) {
            return false;
        }
        EXPECT_EQ(read.at("invalid"), Json::array());
        statements = read.at("statements");
        // Each expected statement, in order, with nothing else but one of them again.
        std::size_t next = 0;
        for (const Json& statement : statements) {
            if (next < expected.size() && isStatement(statement, expected[next])) {
                ++next;
            } else if (std::none_of(expected.begin(), expected.end(),
                                    [&](const auto& one) { return isStatement(statement, one); })) {
                ADD_FAILURE() << "unexpected: " << statement.dump(1);
            }
        }
        return next == expected.size();
    };
    EXPECT_TRUE(game.waitFor(
        [&] { return game.shows(lampLit) && sentByFlushes(game) >= static_cast<int>(expected.size()) && stored(); },
        patience))
        << statements.dump(1) << game.output() << game.log();
    EXPECT_FALSE(game.status().has_value()) << game.output();
    EXPECT_TRUE(
        game.logs("info", "tracker connected and started callback => success : true, data : {\"started\":true}"))
        << game.log();
    EXPECT_FALSE(game.shows("token-ada")) << game.log();
}

// Whatever keeps the player untracked, the hall is played to its end and the store gets nothing.
TEST_F(TrackedPlayTest, ARefusedLoginARefusedStartOrAPageThatNeverLoadsLeaveTheGamePlayingUntracked) {
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(testsupport::LoopbackListener().port()) + "/tracker/tracker.html";
    const struct {
        const char* name;
        std::string accessToken;
        std::string page;
        std::vector<std::pair<std::string, std::string>> logged;
    } cases[] = {
        {"login refused",
         "token-nobody",
         storePage(),
         {{"debug", "Tracker - Login failed"},
          {"info",
           "tracker connected and started callback => success : false, data : {\"error\":\"unknown access "
           "token or tracking code\"}"}}},
        {"start refused",
         "token-bob",
         storePage(),
         {{"debug", "Tracker - Login OK : {\"actor\":" + trackerActor("bob").dump() + "}"},
          {"debug", "Tracker - Start failed"},
          {"info",
           "tracker connected and started callback => success : false, data : {\"error\":\"tracking is "
           "closed\"}"}}},
        {"page never loads",
         "token-ada",
         nowhere,
         {{"warning", "The tracker page failed: the page could not be loaded: net::ERR_CONNECTION_REFUSED."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameProcess game = play(c.accessToken, c.page);
        const auto& last = c.logged.back();
        ASSERT_TRUE(game.waitFor([&] { return game.shows(lampLit) && game.logs(last.first, last.second); }, patience))
            << game.output() << game.log();
        for (const auto& [criticality, message] : c.logged) {
            EXPECT_TRUE(game.logs(criticality, message)) << message << "\n" << game.log();
        }
        EXPECT_FALSE(game.status().has_value()) << game.output();
        EXPECT_FALSE(game.shows("flush success : ")) << game.log();
    }
    const Json read = readStore();
    ASSERT_FALSE(read.is_discarded());
    EXPECT_EQ(read.at("statements"), Json::array());
}

} // namespace
