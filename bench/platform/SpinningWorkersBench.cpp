// The game's frames on two processors while a page's 32 workers spin without end, or its WebGL shader works over
// every pixel at every frame, against its frames in the same run while the page stands still: the workers and the
// shaders' threads, put beneath everything else as they start, take only the time the game leaves. Each frame takes 4
// ms of processor time of the game's own besides, as a window's drawing of a big stage and a page's pictures does; a
// frame that did nothing would run whatever shares the processors.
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

// A WebGL canvas of 800 x 600 whose shader loops 2,000 times over every pixel, drawn at every animation frame: the
// shaders run in SwiftShader's threads, in the browser's drawing process.
const std::string shaderScript =
    "function shade() { const canvas = document.createElement('canvas'); canvas.width = 800; canvas.height = 600;"
    " document.body.append(canvas); const gl = canvas.getContext('webgl'); const program = gl.createProgram();"
    " for (const [type, source] of [[gl.VERTEX_SHADER, 'attribute vec2 p; void main() { gl_Position = vec4(p, 0, 1); "
    "}'], [gl.FRAGMENT_SHADER, 'precision highp float; uniform float t; void main() { float a = 0.0; for (int i = 0; "
    "i < 2000; i++) { a += sin(float(i) * t + gl_FragCoord.x); } gl_FragColor = vec4(fract(a), 0, 0, 1); }']]) {"
    " const shader = gl.createShader(type); gl.shaderSource(shader, source); gl.compileShader(shader);"
    " gl.attachShader(program, shader); }"
    " gl.linkProgram(program); gl.useProgram(program); gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());"
    " gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);"
    " gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);"
    " const time = gl.getUniformLocation(program, 't'); let t = 0;"
    " const draw = () => { gl.uniform1f(time, t += 0.01); gl.drawArrays(gl.TRIANGLES, 0, 3); "
    "requestAnimationFrame(draw); };"
    " draw(); Echo('up'); }";

// The game's frames while the page stands still, then once `start` has set the page to work.
void framesBesideTheBusyPage(benchmark::State& state, const std::string& script, const std::string& start) {
    const TwoProcessors two;
    benchsupport::OriginPage page(script);
    if (!page.open()) {
        state.SkipWithError("the web view did not load the page");
        return;
    }
    auto& frames = page.frames();
    frames.setFrameWork([] { work(frameWork); });
    double stillMs = 0;
    double stillRate = 0;
    double stillLatest = 0;
    double busyMs = 0;
    double busyRate = 0;
    double busyLatest = 0;
    for (auto _ : state) {
        stillMs = frames.during(span);
        stillRate = frames.framesPerSecond();
        stillLatest = frames.latestStartMs();
        if (page.ask(start, std::chrono::seconds(60)) < 0) {
            state.SkipWithError("the page's work did not start");
            return;
        }
        // The threads are looked at once a second; what they take before that is the first second's.
        frames.during(std::chrono::seconds(2));
        busyMs = frames.during(span);
        busyRate = frames.framesPerSecond();
        busyLatest = frames.latestStartMs();
    }
    state.counters["frame_ms_still"] = stillMs;
    state.counters["frame_ms_busy"] = busyMs;
    state.counters["x_still"] = busyMs / stillMs;
    state.counters["frames_per_s_still"] = stillRate;
    state.counters["frames_per_s_busy"] = busyRate;
    state.counters["latest_start_ms_still"] = stillLatest;
    state.counters["latest_start_ms_busy"] = busyLatest;
}

void BM_SpinningWorkersFrames(benchmark::State& state) {
    framesBesideTheBusyPage(state, spinScript, "spin(" + std::to_string(workers) + ")");
}
BENCHMARK(BM_SpinningWorkersFrames)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HeavyShaderFrames(benchmark::State& state) {
    framesBesideTheBusyPage(state, shaderScript, "shade()");
}
BENCHMARK(BM_HeavyShaderFrames)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
