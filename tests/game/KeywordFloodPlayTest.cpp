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

// The page counts as loaded and is drawn, the player's Continue closes it with its result, and the play goes on to the
// game's end; the flood is told once, naming the page.
TEST(KeywordFloodPlayTest, APageAskingForTheLocationWithoutEndIsHeldToAnAllowanceAndItsContinueIsTaken) {
    if (testsupport::withoutWebPages()) {
        GTEST_SKIP() << "no web browser";
    }
    testsupport::PlayHome home;
    const fs::path content = home.home() / "content";
    fs::copy(QUORVENT_CONTENT, content, fs::copy_options::recursive);
    std::string lampPage = fileText(content / "pages" / "poi.html");
    replaceOnce(lampPage, "addEventListener('load', () => {\n    location.href = '?getGPSData';\n  });", flood);
    std::ofstream(content / "pages" / "poi.html", std::ios::binary | std::ios::trunc) << lampPage;
    std::ofstream(home.home() / "play.txt") << fileText(fs::path(QUORVENT_TEST_DATA) / "game" / "whole-play.txt");

    const fs::path running = home.home() / "run";
    testsupport::GameProcess game({"--headless", "--clock", "virtual", "--input", (home.home() / "play.txt").string(),
                                   "--content", content.string()},
                                  running);
    ASSERT_TRUE(game.waitFor([&] { return game.status().has_value(); }, std::chrono::seconds(300))) << game.output();
    EXPECT_EQ(game.status(), 0) << game.output() << game.log();
    EXPECT_FALSE(game.shows("no press in the page shown")) << game.output();
    EXPECT_FALSE(game.shows("came after the last frame")) << game.output();
    EXPECT_TRUE(fs::exists(running / "shown-1.png")) << game.output();
    EXPECT_TRUE(fs::exists(running / "shown-4.png")) << game.output();
    EXPECT_TRUE(
        game.shows("/pages/poi.html?name=***&device=***&openedFrom=***&rand=***&stage=***\" asks to go to "
                   "one address more often than a page needs: the repeats are dropped"))
        << game.output() << game.log();
    EXPECT_FALSE(game.shows("could not be shown")) << game.log();
    EXPECT_FALSE(game.shows("The tracker page failed")) << game.log();
}

} // namespace
