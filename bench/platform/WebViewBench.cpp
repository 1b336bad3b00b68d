// The real browser's web view against a small page on the loopback interface, each measurement beside a plain
// download of the same page by URLLoader in the same loop, the floor of any page load.
#include "platform/MainLoop.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/media/StageWebView.h"
#include "platform/net/URLLoader.h"
#include "support/LoopbackHttpServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using platform::MainLoop;
using platform::events::Event;
using platform::events::LocationChangeEvent;
using platform::media::StageWebView;
using Clock = std::chrono::steady_clock;

// Times three operations of a browser view on one shared loop: a page load, a script call answered
// by the page, and a plain download of the same page. Listeners set up at construction only raise
// counters; each timed method notes its counter, starts the work and runs frames until the counter
// has moved. A load must come before a script call, since the page itself defines the function
// that the call runs. The measuring function pairs each timed step with a download in the same
// iteration and reports the two together.
class WebViewBench {
public:
    WebViewBench() {
        const std::string page =
            "<!DOCTYPE html><html><head><script>function Echo(text) { location.href = '?EchoCallback&data=' + "
            "encodeURIComponent(text); }</script></head><body><h1>A small page</h1><p>Some text.</p></body></html>";
        m_server.route("/small.html", testsupport::HttpResponse(200, page, {{"Content-Type", "text/html"}}));
        m_view.addEventListener(Event::COMPLETE, [this](Event&) { ++m_completes; });
        // The page answers by navigating to a query address. Cancelling that navigation keeps the
        // page, and its Echo function, in place for the next call.
        m_view.addEventListener(LocationChangeEvent::LOCATION_CHANGING, [this](Event& event) {
            event.preventDefault();
            ++m_answers;
        });
        m_loader.listeners.complete = [this] { ++m_downloads; };
    }

    std::string url() const { return m_server.url("/small.html"); }

    // Seconds until `done` holds, running frames; negative when it never did.
    double timeUntil(const std::function<void()>& start, const std::function<bool()>& done) {
        // The clock starts before the work is asked for, so the cost of the request itself counts.
        // The limit is checked only between frames, so one long frame can overrun it.
        const auto began = Clock::now();
        start();
        while (!done()) {
            if (Clock::now() - began > std::chrono::seconds(60)) {
                return -1;
            }
            m_loop.runFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return std::chrono::duration<double>(Clock::now() - began).count();
    }

    double load() {
        const int before = m_completes;
        return timeUntil([this] { m_view.loadURL(url()); }, [&] { return m_completes > before; });
    }
    double call() {
        const int before = m_answers;
        return timeUntil([this] { m_view.loadURL("javascript:Echo('round trip')"); },
                         [&] { return m_answers > before; });
    }
    double download() {
        const int before = m_downloads;
        return timeUntil([this] { m_loader.load(platform::net::URLRequest(url())); },
                         [&] { return m_downloads > before; });
    }

private:
    // Declared first, so it is built before the members that hold on to it and destroyed after
    // them.
    MainLoop m_loop;
    testsupport::LoopbackHttpServer m_server{m_loop};
    StageWebView m_view{m_loop};
    platform::net::URLLoader m_loader{m_loop};
    int m_completes = 0;
    int m_answers = 0;
    int m_downloads = 0;
};

// Each iteration's time is the measured step; the floor is a download of the page in the same iteration.
void measure(benchmark::State& state, const std::function<double(WebViewBench&)>& step) {
    // Static, so both benchmarks share one view and the browser's start falls in neither one's
    // timed steps.
    static WebViewBench bench;
    // Starts the browser and warms the page up.
    if (bench.load() < 0) {
        state.SkipWithError("the web view did not load the page");
        return;
    }
    double stepSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const double floor = bench.download();
        const double seconds = step(bench);
        if (seconds < 0 || floor < 0) {
            state.SkipWithError("the page did not answer");
            return;
        }
        state.SetIterationTime(seconds);
        stepSeconds += seconds;
        floorSeconds += floor;
    }
    state.counters["floor_download_ms"] = floorSeconds * 1000 / static_cast<double>(state.iterations());
    // A ratio of totals, not a mean of ratios: steps of 10 and 30 ms over downloads of 1 and 5 ms
    // give 40 / 6, about 6.7, not 8.
    state.counters["ratio_to_download"] = stepSeconds / floorSeconds;
}

void BM_WebViewLoadToComplete(benchmark::State& state) {
    measure(state, [](WebViewBench& bench) { return bench.load(); });
}
BENCHMARK(BM_WebViewLoadToComplete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WebViewJavascriptRoundTrip(benchmark::State& state) {
    measure(state, [](WebViewBench& bench) { return bench.call(); });
}
BENCHMARK(BM_WebViewJavascriptRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
