// The whole sample game played through by the real program as the learning platform launches it: a callback
// file on a loopback server, the tracker page and the statement store of tests/tracker-page (`npm ci` there
// first) and the real browser for the pages of the cellar, by the scripted input CI plays.
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/media/StageWebView.h"
#include "support/ColourSpot.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"
#include "support/TrackerStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testsupport::spotOf;

const fs::path pageFolder = fs::path(QUORVENT_TEST_DATA) / ".." / "tracker-page";
const std::string storeKey = "tracker-page";
const std::string storeSecret = "store-secret-43";
const std::string endAddress = "https://platform.skerrowin.test/end";

// The colours the generator draws with (content/README.md).
constexpr std::uint32_t avatarBody = 0xE03030;
constexpr std::uint32_t guardBody = 0x3050D0;
constexpr std::uint32_t keyColour = 0xF0C020;
constexpr std::uint32_t gateTile = 0x808890;
constexpr std::uint32_t cellarTile = 0x403050;
constexpr std::uint32_t avatarBubble = 0xFFF8E1;
constexpr std::uint32_t othersBubble = 0xEEF3FF;
constexpr std::uint32_t choicePanel = 0x1F2A3A;

Json storeConfig() {
    return {
        {"port", 0},
        {"activityBase", testsupport::trackerActivityBase},
        {"store", {{"key", storeKey}, {"secret", storeSecret}}},
        {"players",
         {{{"accessToken", "token-ada"}, {"trackingCode", "code-43"}, {"actor", testsupport::trackerActor("ada")}}}}};
}

// The platform's callback file: the player, the end page, and the cellar's tour and game as externs.
Json callbackFile() {
    const Json tour = {{"startUrl", "pages/tour-start.html"},
                       {"list", {"pages/poi.html?name=lamp", "pages/poi.html?name=barrels"}},
                       {"endUrl", "pages/tour-end.html"}};
    const Json externs = {{"version", 2},
                          {"externs",
                           {{{"name", "tour"}, {"type", "ListOfPOI"}, {"value", tour}},
                            {{"name", "cellarGame"}, {"type", "ListOrGame"}, {"value", "pages/minigame.html"}}}}};
    return {{"sessionId", "s-43"},       {"userId", 43},         {"accessToken", "token-ada"},
            {"trackingCode", "code-43"}, {"endUrl", endAddress}, {"glps", {{{"externConfiguration", externs}}}}};
}

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::shared_ptr<platform::display::BitmapData> picture(const fs::path& file) {
    const std::string text = fileText(file);
    std::string error;
    return platform::display::PngCodec::decode(std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

// The whole play's script with the platform's tour among the cellar's pages: each page is pressed as a player
// presses it, its "Continue", the lamp and a barrel are clicked after the texts that ask for them, each step
// waiting for its page or mark, and the count of the barrels in the game is wrong.
std::string scriptWithTheTour() {
    const std::string script = fileText(fs::path(QUORVENT_TEST_DATA) / "game" / "whole-play.txt");
    // Up to the arrival in the cellar, where the tour comes first.
    std::string played = script.substr(0, script.find('\n', script.find(" screenshot cellar.png")) + 1);
    int at = 49000;
    const auto line = [&](int after, const std::string& event) {
        at += after;
        played += std::to_string(at) + "ms " + event + "\n";
    };
    const auto press = [&](std::initializer_list<const char*> elements) {
        line(0, "page_wait");
        for (const char* element : elements) {
            line(1000, std::string("page_press ") + element);
        }
        at += 100;
    };
    // Once the page pressed last is gone, a tap on the text shown once it takes one, then a click on what it asks
    // for once that is clickable.
    const auto tapThenClick = [&](int x, int y, const std::string& clickable) {
        const std::string place = std::to_string(x) + " " + std::to_string(y);
        line(0, "page_closed");
        line(1000, "mark_wait text");
        line(100, "pointer_down 400 560");
        line(50, "pointer_up 400 560");
        line(1000, "mark_wait clickable:" + clickable);
        line(100, "pointer_move " + place);
        line(10, "pointer_down " + place);
        line(50, "pointer_up " + place);
        at += 100;
    };
    // The tour's start, its two points and its end; the scenario's lamp, the game, the caretaker, the end.
    for (int page = 0; page < 4; ++page) {
        press({"continue"});
    }
    tapThenClick(292, 220, "lamp");
    press({"continue"});
    tapThenClick(512, 255, "barrel2");
    press({"barrels-2", "continue"});
    press({"continue"});
    press({"continue"});
    return played;
}

// The lines of the log holding `label`, from the label on.
std::vector<std::string> linesWith(const std::string& log, const std::string& label) {
    std::vector<std::string> lines;
    for (auto at = log.find(label); at != std::string::npos; at = log.find(label, at + 1)) {
        lines.push_back(log.substr(at, log.find('\n', at) - at));
    }
    return lines;
}

// The real clock, as a player plays: the end's flush has its seconds. A sanitized program draws its frames too
// slowly to keep to the script's times on a busy machine: it plays on the virtual clock, on which the game's
// steps keep to the script and its few frames a second still leave the end's flush time enough.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* playClock = "virtual";
constexpr const char* playFrames = "300000";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr const char* playClock = "virtual";
constexpr const char* playFrames = "300000";
#else
constexpr const char* playClock = "real";
constexpr const char* playFrames = "10800";
#endif
#else
constexpr const char* playClock = "real";
constexpr const char* playFrames = "10800";
#endif

class WholePlayTest : public testing::Test {
protected:
    void SetUp() override {
        std::string skip;
        if (!fs::exists(pageFolder / "node_modules")) {
            skip = "the tracker page's packages are not installed (npm ci in tests/tracker-page)";
        } else if (!platform::media::StageWebView::isSupported()) {
            skip = "no web browser";
        }
        if (!skip.empty()) {
            if (std::getenv("QUORVENT_REQUIRE_TRACKER_STORE") != nullptr ||
                std::getenv("QUORVENT_REQUIRE_WEB_PAGES") != nullptr) {
                FAIL() << "required, but " << skip;
            }
            GTEST_SKIP() << skip;
        }
        environment.set("XDG_RUNTIME_DIR", home.home().string());
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("SDL_AUDIODRIVER", "dummy");
        store = std::make_unique<testsupport::TrackerStore>(pageFolder, home.home(), storeConfig());
        ASSERT_TRUE(store->port().has_value()) << "the tracker page's server did not start";
        // The game's content with the store's tracker page in its configuration.
        fs::copy(QUORVENT_CONTENT, content, fs::copy_options::recursive);
        std::string configuration = fileText(content / "config" / "config.cfg");
        const std::string key = "mobile-tracker-url=";
        const auto at = configuration.find(key);
        ASSERT_NE(at, std::string::npos);
        configuration.replace(at + key.size(), configuration.find('\n', at) - at - key.size(),
                              store->address("/tracker/tracker.html"));
        std::ofstream(content / "config" / "config.cfg", std::ios::binary | std::ios::trunc) << configuration;
        // The game asks for the file with a query of its own.
        server.ignoreQuery = true;
        server.route("/callback.json", testsupport::HttpResponse(200, callbackFile().dump()));
    }

    // Every statement in the store, oldest first, and the validator's findings.
    Json readStore() const {
        return store->runScript("check.js", store->address("/xAPI/") + " " + storeKey + " " + storeSecret);
    }

    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    testsupport::LoopbackHttpServer server{platform::MainLoop::instance()};
    std::unique_ptr<testsupport::TrackerStore> store;
    fs::path content = home.home() / "content";
    fs::path running = home.home() / "run";
};

TEST_F(WholePlayTest, ThePlatformsPlayerGoesThroughTheWholeGameToItsEndAndTheStoreHoldsItAll) {
    const fs::path script = home.home() / "play.txt";
    std::ofstream(script, std::ios::binary) << scriptWithTheTour();
    testsupport::GameProcess game(
        {"--headless", "--clock", playClock, "--frames", playFrames, "--input", script.string(), "--content",
         content.string(), "skerrowin://play?callback=" + server.url("/callback.json")},
        running);
    ASSERT_TRUE(game.waitFor([&] { return game.status().has_value(); }, std::chrono::seconds(300)))
        << game.output() << game.log();
    EXPECT_EQ(game.status(), 0) << game.output() << game.log();
    const std::string& log = game.log();
    // When play began: a start slower than the scripted input's first second spoils every step after it.
    SCOPED_TRACE(game.output());

    // Every step of the story, in order: both answers to the guard, the key, the cellar and its pages, where the
    // caretaker's reply and the end's closing words follow the count.
    EXPECT_EQ(
        linesWith(log, "trace script : "),
        (std::vector<std::string>{
            "trace script : mobile device: true", "trace script : guard asked", "trace script : branch: wrong answer",
            "trace script : guard asked", "trace script : branch: right answer", "trace script : key picked up",
            "trace script : cellar reached", "trace script : tour of 2 points, first: pages/poi.html?name=lamp",
            "trace script : lamp found: true, barrels counted: false, caretaker: recount",
            "trace script : the end: recount"}))
        << log;
    // The cellar's pages, each shown until the player pressed it: the platform's tour, then the game's own,
    // each pictured as the browser drew it.
    const std::string shown = "WebView base url : ";
    EXPECT_EQ(linesWith(log, shown),
              (std::vector<std::string>{shown + "pages/tour-start.html", shown + "pages/poi.html?name=***",
                                        shown + "pages/poi.html?name=***", shown + "pages/tour-end.html",
                                        shown + "pages/poi.html?name=***", shown + "pages/minigame.html",
                                        shown + "pages/caretaker.html", shown + "pages/end.html"}));
    std::vector<std::string> pages;
    for (const auto& entry : fs::directory_iterator(running)) {
        if (entry.path().filename().string().starts_with("page-")) {
            pages.push_back(entry.path().filename().string());
            const auto page = picture(entry.path());
            ASSERT_NE(page, nullptr) << pages.back();
            EXPECT_EQ(page->getPixel32(0, 0), 0xFF1F2A3Au) << pages.back() << ": not the pages' background";
        }
    }
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (std::vector<std::string>{"page-1-tour-start.png", "page-2-poi.png", "page-3-poi.png",
                                               "page-4-tour-end.png", "page-5-poi.png", "page-6-minigame.png",
                                               "page-7-caretaker.png", "page-8-end.png"}));
    EXPECT_NE(log.find("tracker connected and started callback => success : true, data : {\"started\":true}\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Scene loaded : SecurityGate"), std::string::npos);
    EXPECT_NE(log.find("Scene loaded : Cellar"), std::string::npos);
    EXPECT_NE(log.find("no window: \"" + endAddress + "\" is not opened in a browser"), std::string::npos) << log;
    for (const char* level : {"][warning]", "][error]", "][critical]"}) {
        EXPECT_EQ(linesWith(log, level), std::vector<std::string>()) << level;
    }
    EXPECT_EQ(log.find("token-ada"), std::string::npos);

    // The pictures on the way, by what they show.
    const auto shot = [&](const char* name) { return picture(running / name); };
    const auto gate = shot("gate.png");
    ASSERT_NE(gate, nullptr) << game.output();
    EXPECT_GT(spotOf(*gate, gateTile).count, 100000);
    EXPECT_GT(spotOf(*gate, guardBody).count, 300);
    EXPECT_NEAR(spotOf(*gate, avatarBody).centreX(), 150, 4);
    // The guard's badge has the key's colour too.
    const int badge = spotOf(*gate, keyColour).count;
    EXPECT_LT(badge, 30) << "the key shows before the guard's answer";
    const auto avatarLine = shot("avatar-line.png");
    const auto guardLine = shot("guard-line.png");
    const auto choice = shot("choice.png");
    ASSERT_TRUE(avatarLine && guardLine && choice);
    EXPECT_GT(spotOf(*avatarLine, avatarBubble).count, 5000);
    EXPECT_GT(spotOf(*guardLine, othersBubble).count, 5000);
    EXPECT_EQ(spotOf(*guardLine, avatarBubble).count, 0);
    EXPECT_GT(spotOf(*choice, choicePanel).count, 60000);
    // The wrong answer keeps the key hidden; the right one shows it on the ground.
    const auto wrong = shot("wrong.png");
    const auto right = shot("right.png");
    const auto keyShown = shot("key-shown.png");
    ASSERT_TRUE(wrong && right && keyShown);
    EXPECT_GT(spotOf(*wrong, othersBubble).count, 5000);
    EXPECT_EQ(spotOf(*wrong, keyColour).count, badge);
    EXPECT_GT(spotOf(*right, othersBubble).count, 5000);
    EXPECT_GT(spotOf(*keyShown, keyColour).count, badge + 100);
    // Picked up, the key goes into the inventory and the avatar is walked to the gate by the script, whose texts
    // show on their strip across the box between the ground's corner and the wall.
    const auto walked = shot("walked.png");
    const auto texts = shot("texts.png");
    ASSERT_TRUE(walked && texts);
    EXPECT_GT(spotOf(*walked, avatarBody).centreX(), 300);
    EXPECT_GT(spotOf(*texts, choicePanel).count, 8000);
    // The cellar, the avatar at the foot of its stairs.
    const auto cellar = shot("cellar.png");
    ASSERT_NE(cellar, nullptr);
    EXPECT_GT(spotOf(*cellar, cellarTile).count, 100000);
    EXPECT_EQ(spotOf(*cellar, gateTile).count, 0);
    EXPECT_NEAR(spotOf(*cellar, avatarBody).centreX(), 200, 6);

    // What the store holds of the play, in order, valid.
    const Json read = readStore();
    ASSERT_FALSE(read.is_discarded());
    EXPECT_EQ(read.at("invalid"), Json::array());
    std::vector<std::string> reported;
    for (const Json& statement : read.at("statements")) {
        EXPECT_EQ(statement.at("actor"), testsupport::trackerActor("ada"));
        const std::string verb = statement.at("verb").at("display").at("en-US");
        const std::string id = statement.at("object").at("id");
        const std::string type = statement.at("object").at("definition").at("type");
        std::string line =
            verb + " " +
            id.substr(id.rfind(testsupport::trackerActivityBase) == 0 ? testsupport::trackerActivityBase.size() : 0) +
            " (" + type.substr(type.rfind('/') + 1) + ")";
        if (statement.contains("result")) {
            line += " " + statement.at("result").dump();
        }
        reported.push_back(line);
    }
    const std::string progress = R"({"extensions":{"https://w3id.org/xapi/seriousgames/extensions/progress":)";
    EXPECT_EQ(reported, (std::vector<std::string>{
                            "initialized Game/SkerrowinQuorvent (serious-game)",
                            "accessed SecurityGate (Reachable)",
                            "initialized Quest/Open%20the%20cellar (quest)",
                            "interacted NPC/SecurityGate/guard (non-player-character)",
                            "interacted NPC/SecurityGate/guard (non-player-character)",
                            "progressed Quest/Open%20the%20cellar (quest) " + progress + "0.5}}",
                            "interacted Item/SecurityGate/key (item)",
                            "accessed Cellar (Reachable)",
                            "interacted Item/Cellar/lamp (item)",
                            "interacted Item/Cellar/barrel2 (item)",
                            "progressed Quest/Open%20the%20cellar (quest) " + progress + "0.9}}",
                            R"(completed Quest/Open%20the%20cellar (quest) {"success":false,"score":{"scaled":1}})",
                            R"(completed Game/SkerrowinQuorvent (serious-game) {"success":true,"score":{"scaled":1}})",
                        }))
        << read.dump(1) << log;
}

} // namespace
