// The real program's start when the device or the learning platform does not play along: the file system
// refused, a scenario that is not there, no web browser for the tracker's page, the platform's callback server
// down.
#include "platform/MainLoop.h"
#include "support/GameFolder.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptEngine.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

using testsupport::GameProcess;
using testsupport::HttpResponse;
using testsupport::game::GameFolder;
using testsupport::scripts::testData;

const std::string playing = "playing from frame";
const std::string inTheHall = "trace script : in the hall, greeting: ";

// A port of 127.0.0.1 that nothing listens on any more.
int closedPort() {
    return testsupport::LoopbackListener().port();
}

// The game of tests/data/game/startup on a folder of its own, the platform's files on a loopback server.
class StartUpVariantsTest : public testing::Test {
protected:
    StartUpVariantsTest() {
        server.ignoreQuery = true;
        server.route("/tracker.html", HttpResponse(200, "<!DOCTYPE html><title>Tracker</title>"));
        server.route("/cb.json", HttpResponse(200, callbackFile()));
        environment.set("XDG_RUNTIME_DIR", home.home().string());
        // Text layout leaves fontconfig's process-long caches behind; they are no leak of the game.
        environment.set("ASAN_OPTIONS", "detect_leaks=0");
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("SDL_AUDIODRIVER", "dummy");
    }

    // The game's files with the start-up scenario, tracked at the server's page.
    GameFolder game(const std::filesystem::path& folder) const {
        GameFolder files(folder, {{"default-scp-file", "scenario/startup.xml"},
                                  {"needed-files", "res/Hall.level"},
                                  {"gui-file", "gui"},
                                  {"mobile-tracker-url", server.url("/tracker.html")}});
        files.write("scenario/startup.xml", testData("game/startup/scenario.xml"));
        return files;
    }
    // A headless run of its own, with those extra words on the command line.
    GameProcess run(std::vector<std::string> words) {
        const auto folder = home.home() / ("run-" + std::to_string(++m_runs));
        const auto files = game(folder / "game");
        words.insert(words.begin(), {"--headless", "--content", files.folder().string()});
        return GameProcess(words, folder);
    }
    static std::string callbackFile() {
        return R"({"accessToken": "token-7", "trackingCode": "code-7", "glps": [{"externConfiguration":
            [{"name": "greeting", "value": "hello"}]}]})";
    }
    static std::string launch(const std::string& callback) { return "skerrowin://play?callback=" + callback; }

    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    int m_runs = 0;
    testsupport::LoopbackHttpServer server{platform::MainLoop::instance()};
};

TEST_F(StartUpVariantsTest, AFileSystemRefusedEndsTheProgramWithCodeZeroBeforeAnythingIsLoaded) {
    // Answered before the question is asked, or while the first frames run.
    const struct {
        const char* answer;
        const char* told;
    } cases[] = {
        {"0ms files denied", "no log file: the file system may not be used\n"},
        {"2000ms files denied", "no log file yet: the use of the file system is still asked\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto folder = home.home() / ("device-" + std::to_string(++m_runs));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "device.txt") << c.answer << "\n";
        GameProcess game({"--headless", "--device", (folder / "device.txt").string(), launch(server.url("/cb.json"))},
                         folder);
        ASSERT_TRUE(game.waitFor([&] { return game.status().has_value(); })) << game.output();
        EXPECT_EQ(game.status(), 0);
        EXPECT_TRUE(game.shows(c.told)) << game.output();
        EXPECT_FALSE(game.shows(playing)) << game.output();
        // Nothing of the game is written, nothing of the platform's is asked for.
        EXPECT_FALSE(std::filesystem::exists(folder / "documents"));
        EXPECT_TRUE(server.requests().empty());
    }
}

// A game that cannot start says why and goes on showing it; the process then ends as a failure, headless once
// its frames have run, windowed once the player closes the window. So with a scenario that is not there, and
// with a first scene whose level is cut short or missing.
TEST_F(StartUpVariantsTest, AGameThatCannotStartEndsWithAFailureCode) {
    const std::string hall = "Scene \"Hall\" cannot be played: its level \"res/Hall.level\" ";
    const struct {
        const char* label;
        std::string why;
        void (*spoil)(const GameFolder&);
    } cases[] = {
        {"no scenario", "The scenario \"nowhere.xml\" could not be loaded", nullptr},
        {"a first level cut short", hall + "is no scene",
         [](const GameFolder& files) {
             files.write("res/Hall.level", GameFolder::read(files.folder() / "res" / "Hall.level").substr(0, 300));
         }},
        {"no first level", hall + "could not be loaded",
         [](const GameFolder& files) { std::filesystem::remove(files.folder() / "res" / "Hall.level"); }},
    };
    // A sanitized build on a loaded machine takes its time to get there.
    const std::chrono::seconds limit(120);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string why = c.why + ": the game cannot start.";
        const std::string launched = c.spoil == nullptr ? "skerrowin://play?scenar=nowhere.xml" : "";
        for (const bool headless : {true, false}) {
            const auto folder = home.home() / ("run-" + std::to_string(++m_runs));
            const auto files = game(folder / "game");
            if (c.spoil != nullptr) {
                c.spoil(files);
            }
            std::vector<std::string> words{"--content", files.folder().string()};
            if (headless) {
                words.insert(words.end(), {"--headless", "--frames", "600"});
            }
            if (!launched.empty()) {
                words.push_back(launched);
            }
            GameProcess program(words, folder);
            ASSERT_TRUE(program.waitFor([&] { return program.logs("critical", why); }, limit))
                << program.output() << program.log();
            if (!headless) {
                // As the window's close button does.
                ::kill(program.pid(), SIGTERM);
            }
            ASSERT_TRUE(program.waitFor([&] { return program.status().has_value(); }, limit)) << program.output();
            EXPECT_EQ(program.status(), 1) << program.output();
        }
    }
}

// Installed or unpacked anywhere, the program plays the content in share/skerrowin beside its own folder, also
// when started through a link from elsewhere; moved away from it, it says which folder it missed.
TEST_F(StartUpVariantsTest, TheProgramPlaysTheContentBesideItsOwnFolder) {
    const auto prefix = home.home() / "unpacked" / "usr";
    const auto installed = prefix / "bin" / "skerrowin";
    std::filesystem::create_directories(installed.parent_path());
    std::error_code failure;
    std::filesystem::create_hard_link(SKERROWIN_PROGRAM, installed, failure);
    if (failure) {
        std::filesystem::copy_file(SKERROWIN_PROGRAM, installed);
    }
    const auto content = game(prefix / "share" / "skerrowin");
    const auto link = home.home() / "links" / "skerrowin";
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(installed, link);
    for (const auto& program : {installed, link}) {
        SCOPED_TRACE(program);
        GameProcess game({"--headless", launch(server.url("/cb.json"))},
                         home.home() / ("run-" + std::to_string(++m_runs)), program);
        ASSERT_TRUE(game.waitFor([&] { return game.shows(inTheHall + "hello\n") && game.shows(playing); }))
            << game.output() << game.log();
    }
    // As the program names it, its links followed.
    const auto missed = std::filesystem::canonical(content.folder());
    std::filesystem::rename(prefix / "share", prefix / "share-moved");
    GameProcess game({"--headless", "--frames", "60"}, home.home() / ("run-" + std::to_string(++m_runs)), installed);
    ASSERT_TRUE(game.waitFor([&] { return game.status().has_value(); })) << game.output();
    EXPECT_EQ(game.status(), 1) << game.output();
    EXPECT_TRUE(game.logs(
        "error", "the game's content folder \"" + missed.string() + "\" is not there; --content FOLDER names another"))
        << game.log();
    EXPECT_FALSE(game.shows(inTheHall)) << game.output();
}

TEST_F(StartUpVariantsTest, AHeadlessRunLoadsNeitherTheWindowNorTheSoundLibrary) {
    GameProcess game = run({launch(server.url("/cb.json"))});
    ASSERT_TRUE(game.waitForText(playing)) << game.output() << game.log();
    std::ifstream maps("/proc/" + std::to_string(game.pid()) + "/maps");
    const std::string mapped{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(mapped.empty());
    EXPECT_EQ(mapped.find("libSDL2"), std::string::npos) << mapped;
}

TEST_F(StartUpVariantsTest, WithoutAWebBrowserTheGamePlaysUntracked) {
    const auto noPrograms = home.home() / "no-programs";
    std::filesystem::create_directories(noPrograms);
    environment.set("PATH", noPrograms.string());
    GameProcess game = run({launch(server.url("/cb.json"))});
    ASSERT_TRUE(game.waitFor([&] { return game.shows(inTheHall) && game.shows(playing); }))
        << game.output() << game.log();
    EXPECT_TRUE(game.logs("error", "no web view: the browser program \"chromium\" was not found")) << game.log();
    EXPECT_TRUE(game.logs("error", "StageWebView not supported on this platform ! Game will not be tracked."))
        << game.log();
    // The platform's externs still reach the scenario; the page is never asked for and nobody logs in.
    EXPECT_TRUE(game.shows(inTheHall + "hello\n")) << game.log();
    std::vector<std::string> asked;
    for (const auto& request : server.requests()) {
        asked.push_back(request.target.substr(0, request.target.find('?')));
    }
    EXPECT_EQ(asked, std::vector<std::string>{"/cb.json"});
    EXPECT_FALSE(game.shows("Tracker - ")) << game.log();
}

TEST_F(StartUpVariantsTest, WithTheCallbackServerDownTheGameStartsWithoutExterns) {
    const std::string down = "http://127.0.0.1:" + std::to_string(closedPort()) + "/cb.json";
    GameProcess game = run({launch(down + "%3Fkey%3Dsecret-key")});
    ASSERT_TRUE(game.waitFor([&] { return game.shows(inTheHall) && game.shows(playing); }))
        << game.output() << game.log();
    EXPECT_TRUE(game.logs(
        "info", "url param - callback : " + down + "?key=***. scenar and externs parameters will be ignored."))
        << game.log();
    EXPECT_TRUE(game.logs("error", "This Assets failed at loading : " + down +
                                       "?key=***, reason : IOError - 1:Couldn't connect to server"))
        << game.log();
    // The configuration's scenario, its extern left as declared; without callback data nobody logs in.
    EXPECT_TRUE(game.shows(inTheHall + "none\n")) << game.log();
    EXPECT_FALSE(game.shows("secret-key")) << game.log();
    EXPECT_FALSE(game.shows("Tracker - Login")) << game.log();
}

} // namespace
