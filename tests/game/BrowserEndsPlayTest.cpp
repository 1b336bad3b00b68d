// The real program, its tracker page shown by the real browser from the start, while the browser's private display
// is killed under it, or the program is asked to end by a signal.
#include "platform/web/BrowserProcess.h"
#include "support/ChildProcesses.h"
#include "support/GameProcess.h"
#include "support/PagePlays.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::GameProcess;

// Whether a display's socket is left behind: there, and no server takes clients on it (a test beside this one
// may have started a display of the same number since).
bool socketLeft(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    if (!fs::exists(path)) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool served = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return !served;
}

// The browsers' profile folders in `folder`.
std::vector<fs::path> profilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(platform::web::BrowserProcess::profilePrefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class BrowserEndsPlayTest : public testing::Test {
protected:
    void SetUp() override {
        if (testsupport::withoutWebPages()) {
            GTEST_SKIP() << "no web browser";
        }
        fs::create_directories(temporary);
        home.environment.set("TMPDIR", temporary.string());
    }

    // The sample game, headless on the real clock, from the moment its tracker page's browser runs.
    std::unique_ptr<GameProcess> start(const std::vector<std::string>& arguments) {
        auto game = std::make_unique<GameProcess>(arguments, home.home() / ("run-" + std::to_string(++m_runs)));
        EXPECT_TRUE(game->waitFor([&] { return game->shows("playing from frame") && !profilesIn(temporary).empty(); },
                                  std::chrono::seconds(120)))
            << game->output();
        return game;
    }

    testsupport::PlayHome home;
    const fs::path temporary = home.home() / "tmp";
    int m_runs = 0;
};

// The display killed during play: the game goes on to its end, with a line, its tracker page in a new browser.
TEST_F(BrowserEndsPlayTest, ThePrivateDisplayKilledDuringPlayLetsTheGameGoOnToItsEnd) {
    const auto game = start({"--headless", "--clock", "real", "--frames", "1500"});
    const auto display = testsupport::childNamed(game->pid(), "Xvfb");
    if (!display) {
        GTEST_SKIP() << "the browser runs without a private display here";
    }
    const auto first = profilesIn(temporary);
    ASSERT_EQ(::kill(*display, SIGKILL), 0);
    ASSERT_TRUE(game->waitForText("is opened again in a new web browser", std::chrono::seconds(120)))
        << game->output() << game->log();
    EXPECT_TRUE(game->waitFor([&] { return profilesIn(temporary) != first && !profilesIn(temporary).empty(); }));
    ASSERT_TRUE(game->waitFor([&] { return game->status().has_value(); }, std::chrono::seconds(300))) << game->output();
    EXPECT_EQ(game->status(), 0) << game->output() << game->log();
    EXPECT_TRUE(game->shows("the web browser ended unexpectedly")) << game->log();
    EXPECT_FALSE(game->shows("X connection")) << game->output();
    EXPECT_TRUE(profilesIn(temporary).empty());
}

// A signal ends the game as closing its window does: a line, and nothing of its browser left behind.
TEST_F(BrowserEndsPlayTest, ASignalEndsTheGameWithALineAndLeavesNoProfileNorSocket) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const auto game = start({"--headless", "--clock", "real"});
        const auto profiles = profilesIn(temporary);
        ASSERT_EQ(profiles.size(), 1u);
        int number = -1;
        std::ifstream(profiles.front() / "display") >> number;
        ASSERT_EQ(::kill(game->pid(), signal), 0);
        ASSERT_TRUE(game->waitFor([&] { return game->status().has_value(); })) << game->output();
        EXPECT_EQ(game->status(), 128 + signal);
        const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
        EXPECT_TRUE(game->shows("The game ends on a signal (" + name + ")")) << game->output();
        EXPECT_TRUE(profilesIn(temporary).empty());
        if (number >= 0) {
            EXPECT_FALSE(socketLeft(number));
        }
    }
}

} // namespace
