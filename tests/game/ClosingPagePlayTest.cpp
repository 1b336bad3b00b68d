// The real program on the sample game whose lamp page, written as pages for a browser often are, closes itself
// with window.close() when the player presses its Continue.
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

// The page closed, the game goes on as after a page that cannot be shown: the player reads the cellar's next
// text, and the log names the page.
TEST(ClosingPagePlayTest, ALampPageThatClosesItselfLetsTheGameGoOnToItsNextText) {
    if (testsupport::withoutWebPages()) {
        GTEST_SKIP() << "no web browser";
    }
    testsupport::PlayHome home;
    const fs::path content = home.home() / "content";
    fs::copy(QUORVENT_CONTENT, content, fs::copy_options::recursive);
    std::string lampPage = fileText(content / "pages" / "poi.html");
    replaceOnce(lampPage,
                "closeOnContinue(() => ({ success: 'true', name: query('name') || '', stage: query('stage') || '' }));",
                "addEventListener('DOMContentLoaded', () => document.getElementById('continue')"
                ".addEventListener('click', () => window.close()));");
    std::ofstream(content / "pages" / "poi.html", std::ios::binary | std::ios::trunc) << lampPage;
    // The whole play up to the lamp's page pressed and gone, then the cellar's next text.
    const std::string whole = fileText(fs::path(QUORVENT_TEST_DATA) / "game" / "whole-play.txt");
    const std::string closed = "ms page_closed\n";
    const auto at = whole.find(closed);
    ASSERT_NE(at, std::string::npos);
    std::ofstream(home.home() / "play.txt")
        << whole.substr(0, at + closed.size()) << "54000ms mark_wait text\n54100ms screenshot barrels.png\n";

    const fs::path running = home.home() / "run";
    testsupport::GameProcess game({"--headless", "--clock", "virtual", "--input", (home.home() / "play.txt").string(),
                                   "--content", content.string()},
                                  running);
    ASSERT_TRUE(game.waitFor([&] { return game.status().has_value(); }, std::chrono::seconds(300))) << game.output();
    EXPECT_EQ(game.status(), 0) << game.output();
    EXPECT_FALSE(game.shows("came after the last frame")) << game.output();
    EXPECT_TRUE(fs::exists(running / "barrels.png")) << game.output();
    EXPECT_TRUE(
        game.shows("/pages/poi.html?name=***&device=***&openedFrom=***&rand=***&stage=***\" asked to close "
                   "itself and was closed"))
        << game.log();
    EXPECT_TRUE(
        game.logs("warning", "The page \"pages/poi.html?name=***\" could not be shown: the page closed itself."))
        << game.log();
}

} // namespace
