#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/file/text/parser/TextCsvParser.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/components/Parser.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

using quorvent::core::Engine;
using quorvent::core::entity::Entity;
using quorvent::standard::file::text::TextLibrary;
using quorvent::standard::file::text::parser::TextCsvParser;
using quorvent::standard::loading::ParsingSystem;
using quorvent::standard::loading::components::Parser;
using quorvent::standard::loading::components::Progress;

// A table of `rows` rows of six columns, some quoted with separators and line breaks inside.
std::string largeCsv(int rows) {
    std::string text = "Id;fr;en;de;speaker;notes\r\n";
    for (int row = 0; row < rows; ++row) {
        text += fmt::format(
            "line{};Bonjour numéro {};Hello number {};\"Hallo; Nummer {}\";npc{};\"a note\r\non two "
            "lines, \"\"quoted\"\"\"\r\n",
            row, row, row, row, row % 40);
    }
    return text;
}

// The floor: one pass over the text that finds every cell and row end, quotes included, and keeps nothing.
std::size_t plainScan(std::string_view text) {
    std::size_t cells = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            // A doubled quote inside a quoted cell turns twice.
            quoted = !quoted;
        } else if (!quoted && (c == ';' || c == '\n')) {
            ++cells;
        }
    }
    return cells;
}

// Frames of the parsing system until a large table is in the library: how many, and the longest one, which
// must stay within the allowance (50 ms) and one row's work. `x_scan` is the time to ready over a plain scan
// of the same text; the bytes per second are the text's.
void BM_LargeCsvTableOverFrames(benchmark::State& state) {
    const std::string text = largeCsv(static_cast<int>(state.range(0)));
    quorvent::assets::Assets assets;
    assets.addRawText("res/big.csv", text);
    double longestMs = 0;
    double frames = 0;
    benchsupport::Turns turns;
    for (auto _ : state) {
        TextLibrary lib;
        Engine engine;
        ParsingSystem parsing;
        engine.addSystem(parsing, 11);
        auto entity = std::make_shared<Entity>("big.csv_parsing");
        entity->add(
            std::make_shared<Parser>(std::make_shared<TextCsvParser>("res/big.csv", "big.csv", &assets, &lib), true));
        entity->add(std::make_shared<Progress>());
        engine.addEntity(entity);
        frames = 0;
        const auto untilReady = [&] {
            while (entity->has<Parser>()) {
                const double spent = benchsupport::Turns::time([&] { engine.update(0.016); });
                longestMs = std::max(longestMs, spent * 1000);
                ++frames;
            }
        };
        state.SetIterationTime(turns.run(untilReady, [&] { benchmark::DoNotOptimize(plainScan(text)); }));
        benchmark::DoNotOptimize(lib.exists("big.csv"));
        engine.removeSystem(parsing);
    }
    state.counters["frames_to_ready"] = frames;
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["allowance_ms"] = ParsingSystem::defaultAllowedParseTime * 1000;
    state.counters["x_scan"] = turns.ratio();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LargeCsvTableOverFrames)
    ->Arg(20000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
