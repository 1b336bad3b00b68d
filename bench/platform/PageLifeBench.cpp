// The game's frames while pages open and close, against a calm run of the same loop in the same run: each page's
// browser, display, profile and server start and end off the game's thread, and no frame may wait for them. The aim
// is a longest frame of two frames at 60 a second.
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/events/Event.h"
#include "platform/media/StageWebView.h"
#include "support/GameFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using platform::events::Event;
using platform::media::StageWebView;

constexpr int rounds = 3;
constexpr std::size_t pagesAtOnce = 3;
constexpr std::chrono::seconds calmSpan(5);
constexpr double twoFramesMs = 2000.0 / 60;

// Opens the pages together, waits until each has loaded, and closes them: the longest frame meanwhile, in ms, or
// a negative number if a page did not load.
double openAndClose(platform::MainLoop& loop, benchsupport::GameFrames& frames) {
    std::array<std::unique_ptr<StageWebView>, pagesAtOnce> views;
    int loaded = 0;
    for (auto& view : views) {
        view = std::make_unique<StageWebView>(loop);
        view->addEventListener(Event::COMPLETE, [&loaded](Event&) { ++loaded; });
    }
    // Asked and let go of within frames, as the game does.
    loop.post([&views] {
        for (auto& view : views) {
            view->loadURL("pages/page.html");
        }
    });
    if (frames.until([&] { return loaded >= static_cast<int>(pagesAtOnce); }, std::chrono::seconds(60)) < 0) {
        return -1;
    }
    const double longest = frames.longestFrameMs();
    loop.post([&views] {
        for (auto& view : views) {
            view->dispose();
        }
    });
    frames.during(std::chrono::seconds(1));
    return std::max(longest, frames.longestFrameMs());
}

void BM_PageLifeFrames(benchmark::State& state) {
    char pattern[] = "/tmp/page-life-bench-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    std::filesystem::create_directories(folder / "pages");
    std::ofstream(folder / "pages" / "page.html") << "<!DOCTYPE html><p>A page</p>";
    platform::Folders::setApplication(folder);
    platform::MainLoop loop;
    benchsupport::GameFrames frames(loop);
    double calmLongest = 0;
    double lifeLongest = 0;
    for (auto _ : state) {
        frames.during(calmSpan);
        calmLongest = frames.longestFrameMs();
        for (int round = 0; round < rounds; ++round) {
            const double longest = openAndClose(loop, frames);
            if (longest < 0) {
                state.SkipWithError("a page did not load");
                break;
            }
            lifeLongest = std::max(lifeLongest, longest);
        }
    }
    platform::Folders::setApplication({});
    std::filesystem::remove_all(folder);
    state.counters["longest_frame_ms_calm"] = calmLongest;
    state.counters["longest_frame_ms_life"] = lifeLongest;
    state.counters["x_calm"] = lifeLongest / calmLongest;
    state.counters["x_two_frames"] = lifeLongest / twoFramesMs;
}
BENCHMARK(BM_PageLifeFrames)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
