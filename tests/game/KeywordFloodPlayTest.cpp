// The real program on the sample game whose lamp page asks the game for the player's location without end, fifty
// times at a go and again at once, from its first script on.
#include "support/GameProcess.h"
#include "support/PagePlays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The flood, from the page's first script on.
constexpr const char* flood = R"js(
  (function ask() {
    for (let i = 0; i < 50; i++) {
      location.href = '?getGPSData';
    }
    setTimeout(ask, 0);
  })();
)js";

// Each ask costs the browser's pipe a message or two, thousands a second: the page is closed alone, with lines
// naming it, the game goes on as after a page that cannot be shown, and its later pages, which ask for the location
// once, are shown, answered and pressed to the game's end.
TEST(KeywordFloodPlayTest, APageAskingForTheLocationWithoutEndIsClosedAloneAndTheGameGoesOn) {
    if (testsupport::withoutWebPages()) {
        GTEST_SKIP() << "no web browser";
    }
    testsupport::PlayHome home;
    const fs::path content = home.home() / "content";
    fs::copy(QUORVENT_CONTENT, content, fs::copy_options::recursive);
    std::string lampPage = fileText(content / "pages" / "poi.html");
    replaceOnce(lampPage, "addEventListener('load', () => {\n    location.href = '?getGPSData';\n  });", flood);
    std::ofstream(content / "pages" / "poi.html", std::ios::binary | std::ios::trunc) << lampPage;
    // The whole play, the lamp's page gone before the player could press it.
    std::string play = fileText(fs::path(QUORVENT_TEST_DATA) / "game" / "whole-play.txt");
    replaceOnce(play, "50100ms page_wait\n51100ms screenshot shown-1.png\n53100ms page_press continue\n", "");
    std::ofstream(home.home() / "play.txt") << play;

    const fs::path running = home.home() / "run";
    testsupport::GameProcess game({"--headless", "--clock", "virtual", "--input", (home.home() / "play.txt").string(),
                                   "--content", content.string()},
                                  running);
    ASSERT_TRUE(game.waitFor([&] { return game.status().has_value(); }, std::chrono::seconds(300))) << game.output();
    EXPECT_EQ(game.status(), 0) << game.output() << game.log();
    EXPECT_FALSE(game.shows("no press in the page shown")) << game.output();
    EXPECT_FALSE(game.shows("came after the last frame")) << game.output();
    EXPECT_TRUE(fs::exists(running / "barrels.png")) << game.output();
    EXPECT_TRUE(fs::exists(running / "shown-4.png")) << game.output();
    EXPECT_TRUE(
        game.shows("/pages/poi.html?name=***&device=***&openedFrom=***&rand=***&stage=***\" made the web "
                   "browser send more than it can take and was closed"))
        << game.output() << game.log();
    EXPECT_TRUE(game.logs("warning",
                          "The page \"pages/poi.html?name=***\" could not be shown: the page flooded the web browser."))
        << game.log();
    EXPECT_FALSE(game.shows("The tracker page failed")) << game.log();
}

} // namespace
