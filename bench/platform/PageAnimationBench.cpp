// An animated web page shown over the stage, in the real browser, against the same page of the same browser not
// shown: how many new pictures of it a second reach the stage against the frames the browser draws for it alone;
// how soon a click on one of its buttons shows its changed look on the stage against how soon the page hears it;
// and the browser's processor time a second for a small animation, shown and alone.
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "platform/app/StageCanvas.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/media/StageWebView.h"
#include "platform/web/Browser.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/WebViewBackend.h"
#include "support/LoopbackHttpServer.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::MainLoop;
using platform::events::Event;
using platform::events::LocationChangeEvent;
using platform::media::StageWebView;
using platform::web::WebViewBackend;
using Clock = std::chrono::steady_clock;

// Counts the frames it draws (`drawn`), one only with "#still"; Echo(text) reports a text by a navigation the view
// holds back.
std::string animatedPage(int width, int height) {
    return fmt::format(
        "<!DOCTYPE html><html><head><style>body {{ margin: 0; background: #ffffff; }} canvas {{ display: block; }}"
        " #go {{ position: absolute; left: 20px; top: 20px; width: 120px; height: 40px; border: 0; background: "
        "#204080; }}</style><script>function Echo(text) {{ location.href = '?EchoCallback&data=' + "
        "encodeURIComponent(text); }}</script></head><body><canvas id='c' width='{0}' height='{1}'></canvas>"
        "<button id='go'></button><script>"
        "let drawn = 0; const context = document.getElementById('c').getContext('2d');"
        "document.getElementById('go').addEventListener('pointerdown', (event) => {{"
        " event.target.style.background = event.target.style.background === 'rgb(192, 64, 32)' ? '#208040' : "
        "'#c04020'; Echo('clicked'); }});"
        "function draw(time) {{ drawn++; const sky = context.createLinearGradient(0, 0, {0}, {1});"
        " sky.addColorStop(0, `hsl(${{(time / 20) % 360}}, 70%, 60%)`); sky.addColorStop(1, '#203040');"
        " context.fillStyle = sky; context.fillRect(0, 0, {0}, {1});"
        " for (let i = 0; i < 150; i++) {{ const a = time / 1000 + i;"
        " context.fillStyle = `hsla(${{i * 37 % 360}}, 80%, 55%, 0.7)`; context.beginPath();"
        " context.arc(({0} / 2) + Math.cos(a * 1.3) * {0} * 0.45, ({1} / 2) + Math.sin(a * 0.7) * {1} * 0.45,"
        " 6 + i % 20, 0, 2 * Math.PI); context.fill(); }}"
        " context.fillStyle = '#ffffff'; context.font = '24px sans-serif';"
        " context.fillText('Frame ' + drawn, 20, {1} - 20); if (!location.hash) requestAnimationFrame(draw); }}"
        "requestAnimationFrame(draw);</script></body></html>",
        width, height);
}

// Runs frames of the loop as a game does, about 60 a second, drawing the stage each; `each` after every frame.
// False when `done` does not hold within a minute.
bool runFrames(MainLoop& loop, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    const auto began = Clock::now();
    auto& clock = platform::Clock::current();
    double next = clock.getTimer();
    while (!done()) {
        if (Clock::now() - began > std::chrono::minutes(1)) {
            return false;
        }
        loop.runFrame();
        if (each) {
            each();
        }
        // As the game waits for its next frame, reading the browser's messages as they come.
        next = std::max(next + 1000.0 / 60, static_cast<double>(clock.getTimer()));
        loop.waitUntil(next);
    }
    return true;
}

// The kind of a browser process, from its command line's `--type=`: "browser" for the one without. The browser's
// children write their command line again as one text, separated by spaces rather than NULs.
std::string processKind(const std::filesystem::path& process) {
    std::ifstream cmdline(process / "cmdline");
    std::string line((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::replace(line.begin(), line.end(), '\0', ' ');
    const auto type = line.find("--type=");
    return type == std::string::npos ? "browser" : line.substr(type + 7, line.find(' ', type) - type - 7);
}

// The processor time of a process group so far, in seconds, by kind of process: every process of it, from /proc.
std::map<std::string, double> groupCpuSeconds(pid_t group) {
    std::map<std::string, double> seconds;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(close + 2));
        // state, ppid, pgrp, session, tty, tpgid, flags, minflt, cminflt, majflt, cmajflt, utime, stime
        std::string field[13];
        for (auto& value : field) {
            fields >> value;
        }
        if (fields && std::atol(field[2].c_str()) == group) {
            seconds[processKind(entry.path())] += (std::atof(field[11].c_str()) + std::atof(field[12].c_str())) /
                                                  static_cast<double>(::sysconf(_SC_CLK_TCK));
        }
    }
    return seconds;
}

// This process's processor time so far, in seconds: the game's share of showing the page.
double ownCpuSeconds() {
    ::timespec time{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// Processor time over a span, by kind of process of the browser's group and the game's own.
class CpuSpan {
public:
    explicit CpuSpan(pid_t browser) : m_browser(browser), m_before(groupCpuSeconds(browser)), m_own(ownCpuSeconds()) {}

    // Adds the time since the start to `sums`, by kind, the whole browser under "browser_all" and this process
    // under "game".
    void addTo(std::map<std::string, double>& sums) const {
        const double own = ownCpuSeconds() - m_own;
        for (const auto& [kind, seconds] : groupCpuSeconds(m_browser)) {
            const auto before = m_before.find(kind);
            const double spent = seconds - (before == m_before.end() ? 0 : before->second);
            sums[kind] += spent;
            sums["browser_all"] += spent;
        }
        sums["game"] += own;
    }

private:
    pid_t m_browser;
    std::map<std::string, double> m_before;
    double m_own;
};

// A view of the animated page on a stage of the page's size, whose answers it counts.
class AnimatedPage {
public:
    AnimatedPage(int width, int height, bool animated = true) : m_width(width), m_height(height) {
        m_server.route("/anim.html",
                       testsupport::HttpResponse(200, animatedPage(width, height), {{"Content-Type", "text/html"}}));
        m_stage->setSize(width, height);
        view.setStage(m_stage.get());
        view.addEventListener(LocationChangeEvent::LOCATION_CHANGING, [this](Event& event) {
            event.preventDefault();
            const std::string& location = static_cast<LocationChangeEvent&>(event).location();
            m_answer = location.substr(location.find("&data=") + 6);
            ++m_answers;
        });
        show(true);
        view.loadURL(m_server.url(animated ? "/anim.html" : "/anim.html#still"));
    }

    void show(bool shown) {
        view.setViewPort(shown ? platform::geom::Rectangle(0, 0, m_width, m_height) : platform::geom::Rectangle());
    }
    bool shownOnStage() {
        return runFrames(m_loop, [this] { return view.picture() != nullptr; });
    }
    // What the page's expression is, as it reports it; empty when it did not.
    std::string ask(const std::string& expression) {
        const int before = m_answers;
        view.loadURL("javascript:Echo(" + expression + ")");
        return runFrames(m_loop, [&] { return m_answers > before; }) ? m_answer : std::string();
    }
    double framesDrawn() { return std::atof(ask("drawn").c_str()); }
    pid_t browserPid() const { return dynamic_cast<platform::web::BrowserPage&>(*view.backend()).browser()->pid(); }

    // Runs frames for `seconds`, drawing the stage each; the new pictures of the page the stage showed.
    int picturesOver(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        const platform::display::BitmapData* shown = nullptr;
        std::shared_ptr<const platform::display::BitmapData> last = view.picture();
        int pictures = 0;
        runFrames(
            m_loop, [&] { return Clock::now() >= end; },
            [&] {
                shown = m_canvas.draw(*m_stage);
                if (auto now = view.picture(); now != last) {
                    last = now;
                    ++pictures;
                }
            });
        return shown != nullptr ? pictures : 0;
    }

    // Seconds from a press on the button until the stage shows its new colour, and (`heard`) until the page's
    // answer from its handler came back.
    double clickToStage(double& heard) {
        const std::uint32_t before = m_canvas.draw(*m_stage)->getPixel(80, 40);
        const int answers = m_answers;
        const auto began = Clock::now();
        for (const auto type : {WebViewBackend::Pointer::Type::pressed, WebViewBackend::Pointer::Type::released}) {
            view.pointer({.type = type,
                          .x = 80,
                          .y = 40,
                          .button = WebViewBackend::Pointer::Button::left,
                          .buttons = type == WebViewBackend::Pointer::Type::pressed ? 1 : 0,
                          .clickCount = 1});
        }
        heard = -1;
        bool changed = false;
        runFrames(
            m_loop, [&] { return changed && heard >= 0; },
            [&] {
                const double now = std::chrono::duration<double>(Clock::now() - began).count();
                if (heard < 0 && m_answers > answers) {
                    heard = now;
                }
                if (!changed && m_canvas.draw(*m_stage)->getPixel(80, 40) != before) {
                    changed = true;
                    m_changedAfter = now;
                }
            });
        return changed ? m_changedAfter : -1;
    }

private:
    MainLoop m_loop;
    testsupport::LoopbackHttpServer m_server{m_loop};
    std::shared_ptr<platform::display::Stage> m_stage = std::make_shared<platform::display::Stage>(m_loop);
    platform::app::StageCanvas m_canvas;
    int m_width;
    int m_height;
    int m_answers = 0;
    std::string m_answer;
    double m_changedAfter = 0;

public:
    StageWebView view{m_loop};
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration: two seconds shown, counting the stage's new pictures and the page's frames, then two seconds
// of the same page not shown, counting its frames alone.
void BM_AnimatedPagePicturesOnStage(benchmark::State& state) {
    AnimatedPage page(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!page.shownOnStage()) {
        state.SkipWithError("the page was not shown");
        return;
    }
    constexpr double seconds = 2;
    double pictures = 0;
    double framesShown = 0;
    double framesAlone = 0;
    std::map<std::string, double> cpuShown;
    std::map<std::string, double> cpuAlone;
    const pid_t browser = page.browserPid();
    for (auto _ : state) {
        page.show(true);
        page.picturesOver(0.5);
        const CpuSpan shownSpan(browser);
        double drawn = page.framesDrawn();
        pictures += page.picturesOver(seconds);
        framesShown += page.framesDrawn() - drawn;
        shownSpan.addTo(cpuShown);
        page.show(false);
        page.picturesOver(0.5);
        const CpuSpan aloneSpan(browser);
        drawn = page.framesDrawn();
        page.picturesOver(seconds);
        framesAlone += page.framesDrawn() - drawn;
        aloneSpan.addTo(cpuAlone);
        state.SetIterationTime(seconds);
    }
    const double total = seconds * static_cast<double>(state.iterations());
    state.counters["stage_pictures_per_s"] = pictures / total;
    state.counters["page_frames_shown_per_s"] = framesShown / total;
    state.counters["page_frames_alone_per_s"] = framesAlone / total;
    state.counters["x_alone"] = pictures / framesAlone;
    for (const auto& [kind, cpu] : cpuShown) {
        state.counters["cpu_shown_" + kind] = cpu / total;
    }
    for (const auto& [kind, cpu] : cpuAlone) {
        state.counters["cpu_alone_" + kind] = cpu / total;
    }
    state.counters["x_browser_cpu"] = cpuShown["browser_all"] / cpuAlone["browser_all"];
}
BENCHMARK(BM_AnimatedPagePicturesOnStage)
    ->Args({800, 600})
    ->Args({200, 150})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

// A press on a button of the page, animated or still (argument 1 or 0): until its new colour shows on the stage,
// frames run at about 60 a second, against until the page's handler's answer is back (the page heard the press).
void BM_PageClickToStage(benchmark::State& state) {
    AnimatedPage page(800, 600, state.range(0) != 0);
    if (!page.shownOnStage()) {
        state.SkipWithError("the page was not shown");
        return;
    }
    page.picturesOver(0.5);
    std::vector<double> toStage;
    std::vector<double> heard;
    for (auto _ : state) {
        double answered = 0;
        const double seconds = page.clickToStage(answered);
        if (seconds < 0 || answered < 0) {
            state.SkipWithError("the click did not reach the stage");
            return;
        }
        toStage.push_back(seconds);
        heard.push_back(answered);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = median(toStage) * 1000;
    state.counters["median_frames_at_60"] = median(toStage) * 60;
    state.counters["heard_median_ms"] = median(heard) * 1000;
    state.counters["x_heard"] = median(toStage) / median(heard);
}
BENCHMARK(BM_PageClickToStage)
    ->ArgName("animated")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

} // namespace
