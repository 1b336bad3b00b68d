// Reading markup shaped to be costly (many open tags then closings that match none, '<' and '&' that start
// nothing), next to plain text of the same size read in the same iteration: x_plain stays flat as N grows
// when the reader is linear.

#include "platform/text/HtmlText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using platform::text::HtmlText;
using platform::text::TextFormat;
using Clock = std::chrono::steady_clock;

std::string hostileMarkup(std::size_t units) {
    std::string markup;
    for (std::size_t i = 0; i < units; ++i) {
        markup += "<b>";
    }
    for (std::size_t i = 0; i < units; ++i) {
        markup += "</i>";
    }
    for (std::size_t i = 0; i < units; ++i) {
        markup += "&<a";
    }
    return markup;
}

void htmlTextHostile(benchmark::State& state) {
    const std::string hostile = hostileMarkup(static_cast<std::size_t>(state.range(0)));
    const std::string plain(hostile.size(), 'x');
    const TextFormat base = TextFormat::defaults();
    Clock::duration hostileTime{};
    Clock::duration plainTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        auto text = HtmlText::parse(hostile, base);
        benchmark::DoNotOptimize(text);
        const auto middle = Clock::now();
        auto reference = HtmlText::parse(plain, base);
        benchmark::DoNotOptimize(reference);
        hostileTime += middle - start;
        plainTime += Clock::now() - middle;
    }
    state.counters["x_plain"] =
        std::chrono::duration<double>(hostileTime).count() / std::chrono::duration<double>(plainTime).count();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * hostile.size()));
}
BENCHMARK(htmlTextHostile)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

} // namespace
