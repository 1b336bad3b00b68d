// A frame's share of a scripted input: the lines due in it taken, one a frame, from a script as large as may be
// read, against the same from a script of one turn's lines. A frame costs the lines due in it, not the script.

#include "platform/app/ScriptedInput.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::app::ScriptedInput;

constexpr std::int64_t framesPerTurn = 1000;

// One wheel turn a frame, for as many frames as fit in `bytes`.
ScriptedInput oneLineAFrame(std::size_t bytes) {
    std::string text;
    for (std::int64_t frame = 0;; ++frame) {
        const std::string line = std::to_string(frame) + "f wheel 1\n";
        if (text.size() + line.size() > bytes) {
            break;
        }
        text += line;
    }
    std::vector<std::string> errors;
    return ScriptedInput::parse(text, "bench", errors);
}

void scriptedInputFrames(benchmark::State& state) {
    const ScriptedInput largest = oneLineAFrame(ScriptedInput::maxFileBytes);
    const ScriptedInput oneTurn = oneLineAFrame(framesPerTurn * 10);
    ScriptedInput large = largest;
    std::int64_t frame = 0;
    benchsupport::Turns turns;
    for (auto _ : state) {
        if (large.pending() < static_cast<std::size_t>(framesPerTurn)) {
            large = largest;
            frame = 0;
        }
        ScriptedInput small = oneTurn;
        const std::int64_t first = frame;
        turns.run(
            [&] {
                for (std::int64_t at = first; at < first + framesPerTurn; ++at) {
                    benchmark::DoNotOptimize(large.takeDue(at, 0));
                }
            },
            [&] {
                for (std::int64_t at = 0; at < framesPerTurn; ++at) {
                    benchmark::DoNotOptimize(small.takeDue(at, 0));
                }
            });
        frame += framesPerTurn;
    }
    state.SetItemsProcessed(state.iterations() * framesPerTurn);
    state.counters["x_small"] = turns.ratio();
}
BENCHMARK(scriptedInputFrames)->Unit(benchmark::kMicrosecond);

} // namespace
