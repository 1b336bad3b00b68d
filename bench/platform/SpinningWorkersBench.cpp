// The game's frames on two processors while a page's 32 workers spin without end, against its frames in the same run
// while the page stands still: the workers, put beneath everything else as they start, take only
// the time the game leaves. Each frame takes 4 ms of processor time of the game's own besides, as a window's drawing
// of a big stage and a page's pictures does; a frame that did nothing would run whatever shares the processors.
#include "support/OriginPage.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <chrono>
#include <ctime>
#include <string>

namespace {

constexpr int workers = 32;
constexpr std::chrono::seconds span(10);
constexpr std::chrono::milliseconds frameWork(4);

// Processor time of the thread's own, not time waited: a frame's work on a busy processor takes longer to finish.
void work(std::chrono::nanoseconds amount) {
    timespec start{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    const auto nanosecondsOf = [](const timespec& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    };
    timespec now = start;
    while (nanosecondsOf(now) - nanosecondsOf(start) < amount) {
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    }
}

// The game, and the browser it starts, kept to the first two processors it may use, for the object's life.
class TwoProcessors {
public:
    TwoProcessors() {
        ::sched_getaffinity(0, sizeof m_allowed, &m_allowed);
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int processor = 0, kept = 0; processor < CPU_SETSIZE && kept < 2; ++processor) {
            if (CPU_ISSET(processor, &m_allowed)) {
                CPU_SET(processor, &two);
                ++kept;
            }
        }
        ::sched_setaffinity(0, sizeof two, &two);
    }
    ~TwoProcessors() { ::sched_setaffinity(0, sizeof m_allowed, &m_allowed); }
    TwoProcessors(const TwoProcessors&) = delete;
    TwoProcessors& operator=(const TwoProcessors&) = delete;

private:
    cpu_set_t m_allowed{};
};

const std::string spinScript =
    "function spin(count) { const source = URL.createObjectURL(new Blob(['postMessage(0); for (;;) {}']));"
    " let up = 0; for (let i = 0; i < count; ++i) new Worker(source).onmessage = () => {"
    " if (++up === count) Echo('up'); }; }";

void BM_SpinningWorkersFrames(benchmark::State& state) {
    const TwoProcessors two;
    benchsupport::OriginPage page(spinScript);
    if (!page.open()) {
        state.SkipWithError("the web view did not load the page");
        return;
    }
    auto& frames = page.frames();
    frames.setFrameWork([] { work(frameWork); });
    double stillMs = 0;
    double stillRate = 0;
    double stillLatest = 0;
    double spinningMs = 0;
    double spinningRate = 0;
    double spinningLatest = 0;
    for (auto _ : state) {
        stillMs = frames.during(span);
        stillRate = frames.framesPerSecond();
        stillLatest = frames.latestStartMs();
        if (page.ask("spin(" + std::to_string(workers) + ")", std::chrono::seconds(60)) < 0) {
            state.SkipWithError("the page's workers did not start");
            return;
        }
        // The workers are looked at once a second; what they take before that is the first second's.
        frames.during(std::chrono::seconds(2));
        spinningMs = frames.during(span);
        spinningRate = frames.framesPerSecond();
        spinningLatest = frames.latestStartMs();
    }
    state.counters["frame_ms_still"] = stillMs;
    state.counters["frame_ms_spinning"] = spinningMs;
    state.counters["x_still"] = spinningMs / stillMs;
    state.counters["frames_per_s_still"] = stillRate;
    state.counters["frames_per_s_spinning"] = spinningRate;
    state.counters["latest_start_ms_still"] = stillLatest;
    state.counters["latest_start_ms_spinning"] = spinningLatest;
}
BENCHMARK(BM_SpinningWorkersFrames)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
