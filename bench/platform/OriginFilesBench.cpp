// The game's frames while a page of the application's origin loads large files one after the other, against its
// frames in the same run while the page stands still: files read by the browser from the origin's server cost the
// frame nothing, nor the game's memory. The page reads each file as it streams in and keeps none of it, so that its
// own memory, which the page's guard bounds, does not wait on its collector.
#include "support/OriginPage.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t fileBytes = std::size_t{8} << 20;
constexpr int files = 1200;

// The game's resident memory, in MiB.
double residentMiB() {
    long pages = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The page reads each file as it streams in, six at a time.
const std::string loadScript =
    "async function load(count) { let next = 0; let bytes = 0;"
    " const one = async () => { while (next < count) { next++;"
    " const reader = (await fetch('data.bin?' + next)).body.getReader();"
    " for (let part = await reader.read(); !part.done; part = await reader.read()) {"
    " bytes += part.value.byteLength; } } };"
    " await Promise.all([one(), one(), one(), one(), one(), one()]); Echo(String(bytes)); }";

void BM_OriginFilesFrames(benchmark::State& state) {
    benchsupport::OriginPage page(loadScript);
    std::ofstream(page.pages() / "data.bin", std::ios::binary) << std::string(fileBytes, 'd');
    auto& frames = page.frames();
    if (!page.open()) {
        state.SkipWithError("the web view did not load the page");
        return;
    }
    double stillMs = 0;
    double loadingMs = 0;
    double seconds = 0;
    double growth = 0;
    double stillRate = 0;
    double loadingRate = 0;
    for (auto _ : state) {
        stillMs = frames.during(std::chrono::seconds(5));
        stillRate = frames.framesPerSecond();
        const double before = residentMiB();
        const auto began = Clock::now();
        loadingMs = page.ask("load(" + std::to_string(files) + ")", std::chrono::minutes(5));
        seconds = std::chrono::duration<double>(Clock::now() - began).count();
        growth = residentMiB() - before;
        loadingRate = frames.framesPerSecond();
        if (loadingMs < 0) {
            state.SkipWithError("the page did not load its files");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["frame_ms_still"] = stillMs;
    state.counters["frame_ms_loading"] = loadingMs;
    state.counters["x_still"] = loadingMs / stillMs;
    state.counters["frames_per_s_still"] = stillRate;
    state.counters["frames_per_s_loading"] = loadingRate;
    state.counters["files_per_s"] = files / seconds;
    state.counters["resident_growth_mib"] = growth;
}
BENCHMARK(BM_OriginFilesFrames)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
