#pragma once
// What a test that runs the game program through web pages needs: a browser, and a home of its own.
#include "platform/display/PngCodec.h"
#include "platform/media/StageWebView.h"
#include "support/ColourSpot.h"
#include "support/GameProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

// Whether no browser can show the play's pages here: then the test skips, and fails where pages are required
// (QUORVENT_REQUIRE_WEB_PAGES, which CI sets).
inline bool withoutWebPages() {
    if (platform::media::StageWebView::isSupported()) {
        return false;
    }
    if (std::getenv("QUORVENT_REQUIRE_WEB_PAGES") != nullptr) {
        ADD_FAILURE() << "required, but there is no web browser";
    }
    return true;
}

// A home for the program's runs, its runtime folder in it, SDL's drivers the dummy ones.
struct PlayHome {
    PlayHome() {
        environment.set("XDG_RUNTIME_DIR", temp.home().string());
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("SDL_AUDIODRIVER", "dummy");
        // Text layout leaves fontconfig's process-long caches behind; they are no leak of the game.
        environment.set("ASAN_OPTIONS", "detect_leaks=0");
    }
    [[nodiscard]] const std::filesystem::path& home() const { return temp.home(); }

    TempHome temp;
    ScopedEnvironment environment;
};

// The program played on the virtual clock through the scripted play `script` with `content`, headless or in a
// window, to its end in `running`: it ended well, every scripted press finding the page it was meant for.
inline std::unique_ptr<GameProcess> playedThrough(const std::filesystem::path& script,
                                                  const std::filesystem::path& content,
                                                  const std::filesystem::path& running, bool headless = true) {
    std::vector<std::string> words;
    if (headless) {
        words.emplace_back("--headless");
    }
    words.insert(words.end(), {"--clock", "virtual", "--input", script.string(), "--content", content.string()});
    auto game = std::make_unique<GameProcess>(words, running);
    EXPECT_TRUE(game->waitFor([&] { return game->status().has_value(); }, std::chrono::seconds(300))) << game->output();
    EXPECT_EQ(game->status(), 0) << game->output() << game->log();
    EXPECT_FALSE(game->shows("no press in the page shown")) << game->output();
    return game;
}

// Whether a picture a run wrote, such as a page's as the browser drew it, has more than `pixels` pixels of `colour`.
inline ::testing::AssertionResult pictureShows(const std::filesystem::path& path, std::uint32_t colour, int pixels) {
    const std::string png = fileText(path);
    std::string error;
    const auto picture = platform::display::PngCodec::decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), error);
    if (picture == nullptr) {
        return ::testing::AssertionFailure() << path << " cannot be read: " << error;
    }
    const int count = spotOf(*picture, colour).count;
    if (count <= pixels) {
        return ::testing::AssertionFailure() << path << " has " << count << " pixels of the colour";
    }
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
