// The real program on the sample game whose lamp page asks the game for the player's location without end, fifty
// times at a go and again at once, from its first script on.
#include "support/GameProcess.h"
#include "support/PagePlays.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

using testsupport::fileText;
using testsupport::replaceOnce;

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
    const auto played = testsupport::playedThrough(home.home() / "play.txt", content, running);
    auto& game = *played;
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
