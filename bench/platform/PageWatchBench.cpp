// The game's frames while a still page is shown on a machine that runs many processes, against its frames in the same
// run once they are gone: the page's memory and workers are watched by reading the system's processes, which takes
// longer the more there are, and none of that reading may lengthen a frame.
#include "support/OriginPage.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <vector>

namespace {

constexpr int processes = 1500;
constexpr std::chrono::seconds span(10);

// Processes that sleep until they are ended, for the object's life: a busy desktop's count, as the page's watch sees.
class SleepingProcesses {
public:
    explicit SleepingProcesses(int count) {
        for (int made = 0; made < count; ++made) {
            const pid_t child = ::fork();
            if (child == 0) {
                for (;;) {
                    ::pause();
                }
            }
            if (child > 0) {
                m_children.push_back(child);
            }
        }
    }
    ~SleepingProcesses() { end(); }
    SleepingProcesses(const SleepingProcesses&) = delete;
    SleepingProcesses& operator=(const SleepingProcesses&) = delete;

    void end() {
        for (const pid_t child : m_children) {
            ::kill(child, SIGKILL);
        }
        for (const pid_t child : m_children) {
            ::waitpid(child, nullptr, 0);
        }
        m_children.clear();
    }

private:
    std::vector<pid_t> m_children;
};

void BM_PageWatchAmongManyProcesses(benchmark::State& state) {
    benchsupport::OriginPage page("");
    if (!page.open()) {
        state.SkipWithError("the web view did not load the page");
        return;
    }
    auto& frames = page.frames();
    double manyMs = 0;
    double manyLongest = 0;
    double fewMs = 0;
    double fewLongest = 0;
    for (auto _ : state) {
        SleepingProcesses sleeping(processes);
        manyMs = frames.during(span);
        manyLongest = frames.longestFrameMs();
        sleeping.end();
        fewMs = frames.during(span);
        fewLongest = frames.longestFrameMs();
    }
    state.counters["frame_ms_many"] = manyMs;
    state.counters["frame_ms_few"] = fewMs;
    state.counters["longest_frame_ms_many"] = manyLongest;
    state.counters["longest_frame_ms_few"] = fewLongest;
    state.counters["x_few"] = manyLongest / fewLongest;
}
BENCHMARK(BM_PageWatchAmongManyProcesses)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
