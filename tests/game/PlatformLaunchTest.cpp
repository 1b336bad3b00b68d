// The game launched by the learning platform: the real program, started with a launch address naming the
// platform's files, which a loopback server of the test serves.
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/ColourSpot.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptEngine.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using testsupport::GameProcess;
using testsupport::HttpResponse;

constexpr std::uint32_t bubbleFill = 0xEEF3FF;
constexpr int maxPictureMs = 60000;

std::string pictureName(int ms) {
    return "shot-" + std::to_string(ms) + ".png";
}
using testsupport::scripts::testData;

// The platform's files on a loopback server, and a home and a runtime folder of the test's own.
class PlatformLaunchTest : public testing::Test {
protected:
    PlatformLaunchTest() {
        server.ignoreQuery = true;
        server.route("/scenario.xml", HttpResponse(200, testData("game/launch/scenario.xml")));
        server.route("/externs-old.json", HttpResponse(200, testData("game/launch/externs-old.json")));
        server.route("/externs-new.json", HttpResponse(200, testData("game/launch/externs-new.json")));
        environment.set("XDG_RUNTIME_DIR", home.home().string());
        // Text layout leaves fontconfig's process-long caches behind; they are no leak of the game.
        environment.set("ASAN_OPTIONS", "detect_leaks=0");
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("SDL_AUDIODRIVER", "dummy");
    }

    // The launch address with that query; each "{}" is the server's address.
    std::string address(const std::string& query) const {
        std::string text = "skerrowin://play?" + query;
        for (auto at = text.find("{}"); at != std::string::npos; at = text.find("{}")) {
            text.replace(at, 2, server.url(""));
        }
        return text;
    }
    // A headless game launched with the query, until its scenario has traced its externs; the line traced.
    std::string tracedExterns(const std::string& query) {
        GameProcess game({"--headless", address(query)}, folder());
        const std::string label = "trace script : externs: ";
        EXPECT_TRUE(game.waitForText(label)) << game.output() << game.log();
        const auto at = game.log().find(label);
        return at == std::string::npos ? "" : game.log().substr(at, game.log().find('\n', at) - at);
    }

    // A folder of its own for each run of the game.
    std::filesystem::path folder() { return home.home() / ("run-" + std::to_string(++m_runs)); }

    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    int m_runs = 0;
    testsupport::LoopbackHttpServer server{platform::MainLoop::instance()};
};

TEST_F(PlatformLaunchTest, TheExternsOfEitherLayoutReachTheScenariosValues) {
    EXPECT_EQ(tracedExterns("scenar={}/scenario.xml&externs={}/externs-old.json"),
              "trace script : externs: 3 | Harbour walk | [https://poi.test/1,poi/2.html] | "
              "[https://poi.test/a,https://poi.test/b] | https://games.test/quiz");
    EXPECT_EQ(tracedExterns("scenar={}/scenario.xml&externs={}/externs-new.json"),
              "trace script : externs: 7 | Old town | [https://poi.test/9] | [] | no game");
}

TEST_F(PlatformLaunchTest, TheCallbackFileNamesTheScenarioAndItsExternsAndTheOtherParametersAreIgnored) {
    server.route("/cb.json", HttpResponse(200, R"({"sessionId": "s-1", "userId": 42, "accessToken": "secret-token",
        "trackingCode": "T-1", "glps": [{"scenarioFile": ")" +
                                                   server.url("/scenario.xml") + R"(",
        "externConfiguration": {"externs": [{"name": "title", "value": "From the platform"}]}}]})"));
    GameProcess game({"--headless", address("callback={}/cb.json%3Fkey%3Dsecret-key&scenar=elsewhere.xml&externs={}/"
                                            "externs-old.json")},
                     folder());
    ASSERT_TRUE(game.waitForText("trace script : externs: ")) << game.output() << game.log();
    EXPECT_TRUE(game.shows("trace script : externs: 1 | From the platform | [] | [] | no game"));
    EXPECT_TRUE(game.shows("url param - callback : " + server.url("/cb.json") +
                           "?key=***. scenar and externs parameters will be ignored."));
    EXPECT_FALSE(game.shows("secret")) << game.output() << game.log();
    std::vector<std::string> asked;
    for (const auto& request : server.requests()) {
        asked.push_back(request.target.substr(0, request.target.find('?')));
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"/cb.json", "/scenario.xml"}));
}

TEST_F(PlatformLaunchTest, AnExternsFileThatCannotBeReadLeavesTheScenariosOwnValues) {
    HttpResponse cutOff(200, testData("game/launch/externs-old.json"));
    cutOff.announcedLength = cutOff.body.size() + 100;
    server.route("/cut.json", cutOff);
    server.route("/text.json", HttpResponse(200, "count = 3"));
    const struct {
        const char* externs;
        const char* warning;
    } cases[] = {
        {"{}/missing.json", nullptr},
        {"http://127.0.0.1:1/unreachable.json", nullptr},
        {"{}/cut.json", nullptr},
        {"{}/text.json",
         "Error while parsing externs file : [json.exception.parse_error.101] parse error at line 1, "
         "column 1: syntax error while parsing value - invalid literal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.externs);
        GameProcess game({"--headless", address(std::string("scenar={}/scenario.xml&externs=") + c.externs)}, folder());
        ASSERT_TRUE(game.waitForText("trace script : externs: ")) << game.output() << game.log();
        EXPECT_TRUE(game.shows("trace script : externs: 1 | none | [] | [] | no game")) << game.output() << game.log();
        if (c.warning != nullptr) {
            EXPECT_TRUE(game.shows(c.warning)) << game.output() << game.log();
        }
    }
}

// The pictures the game takes every second, by time.
std::vector<std::filesystem::path> pictures(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (int ms = 1000; ms <= maxPictureMs; ms += 1000) {
        if (std::filesystem::exists(folder / pictureName(ms))) {
            found.push_back(folder / pictureName(ms));
        }
    }
    return found;
}

// Pixels of the dialog bubble's fill (content/README.md) in the picture.
int bubblePixels(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::string error;
    const auto picture = platform::display::PngCodec::decode(bytes, error);
    return picture == nullptr ? -1 : testsupport::spotOf(*picture, bubbleFill).count;
}

// A launch value with a line break cannot forge a log entry, nor write a terminal escape or a NUL; nor can a
// backslash of its own pass for an escape, or a separator or a bidirectional control break or reorder the line.
TEST_F(PlatformLaunchTest, ALaunchValueIsLoggedPrintable) {
    GameProcess game({"--headless", address("x%0A%5B2024-03-03%2009%3A05%3A07%5D%5Bcritical%5D%20at%20%5BForged.cpp"
                                            "%5D%5Bl.1%5D%20%3A%20owned%1B%5B2J%00%5Cn%5Bforged%5D%E2%80%A8%E2%80%AE"
                                            "=%ZZ")},
                     folder());
    const std::string warning =
        "The launch parameter \"x\\n[2024-03-03 09:05:07][critical] at [Forged.cpp][l.1] : "
        "owned\\x1b[2J\\x00\\\\n[forged]\\u2028\\u202e\" is not correctly percent-encoded: left out";
    ASSERT_TRUE(game.waitFor([&] { return game.logs("warning", warning); })) << game.output() << game.log();
    for (const std::string& text : {game.log(), game.output()}) {
        EXPECT_EQ(text.find("\n[2024-03-03 09:05:07][critical]"), std::string::npos) << text;
        EXPECT_EQ(text.find_first_of(std::string("\x1B\0", 2)), std::string::npos) << text;
        EXPECT_EQ(text.find("\xE2\x80\xA8"), std::string::npos) << text;
        EXPECT_EQ(text.find("\xE2\x80\xAE"), std::string::npos) << text;
    }
}

TEST_F(PlatformLaunchTest, ALaunchMoreThanTenSecondsAfterTheFirstAsksThePlayerToRelaunch) {
    const auto running = folder();
    std::filesystem::create_directories(running);
    {
        std::ofstream input(running / "input.txt");
        for (int ms = 1000; ms <= maxPictureMs; ms += 1000) {
            input << ms << "ms screenshot " << pictureName(ms) << "\n";
        }
    }
    // Windowed: the player's one game, which later launches reach.
    GameProcess game({"--input", "input.txt", address("mode=demo")}, running);
    ASSERT_TRUE(game.waitForText("playing from frame")) << game.output() << game.log();
    const auto firstLaunch = std::chrono::steady_clock::now();
    game.waitFor([&] { return std::chrono::steady_clock::now() - firstLaunch > std::chrono::milliseconds(10200); },
                 std::chrono::seconds(15));
    const auto before = pictures(running);
    ASSERT_FALSE(before.empty()) << game.output() << game.log();
    EXPECT_EQ(bubblePixels(before.back()), 0);

    GameProcess second({address("scenar={}/scenario.xml")}, folder());
    ASSERT_TRUE(second.waitFor([&] { return second.status().has_value(); })) << second.output() << second.log();
    EXPECT_EQ(second.status(), 0);
    EXPECT_EQ(second.output(), "the running game takes this launch\n");
    ASSERT_TRUE(game.waitForText("invoke, reason : openUrl, args : skerrowin://play?scenar=*** | "))
        << game.output() << game.log();
    const auto shown = pictures(running).size();
    ASSERT_TRUE(game.waitFor([&] { return pictures(running).size() > shown; })) << game.output() << game.log();
    EXPECT_GT(bubblePixels(pictures(running).back()), 5000);
    // The running game keeps its own scenario.
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
