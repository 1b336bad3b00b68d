// An animated web page shown over the stage, in the real browser, against the same page of the same browser not
// shown and against the same browser drawing it in a window of its own on a virtual display: how many new pictures
// of it a second reach the stage against the frames the browser draws for it; how soon a click on one of its
// buttons shows its changed look on the stage against how soon the page hears it; and the browser's processor time
// a second, shown, alone and in its own window.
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
#include "platform/web/BrowserProcess.h"
#include "platform/web/ChildProgram.h"
#include "platform/web/PrivateDisplay.h"
#include "platform/web/WebViewBackend.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::MainLoop;
using platform::events::Event;
using platform::events::LocationChangeEvent;
using platform::media::StageWebView;
using platform::web::WebViewBackend;
using Clock = std::chrono::steady_clock;

// The page around an animated canvas: it counts the frames it draws (`drawn`), one only with "#still"; Echo(text)
// reports a text by a navigation the view holds back. With "?report" it asks for "/frames?drawn=<frames>&at=<ms>"
// four times a second. `draw(time)` draws a frame of the canvas `canvas`, set up by `setUp`.
std::string pageAround(const std::string& setUp, const std::string& draw, int width, int height) {
    return fmt::format(
        "<!DOCTYPE html><html><head><style>body {{ margin: 0; background: #ffffff; }} canvas {{ display: block; }}"
        " #go {{ position: absolute; left: 20px; top: 20px; width: 120px; height: 40px; border: 0; background: "
        "#204080; }}</style><script>function Echo(text) {{ location.href = '?EchoCallback&data=' + "
        "encodeURIComponent(text); }}</script></head><body><canvas id='c' width='{0}' height='{1}'></canvas>"
        "<button id='go'></button><script>"
        "let drawn = 0; const canvas = document.getElementById('c'); const w = {0}; const h = {1}; {2}"
        "document.getElementById('go').addEventListener('pointerdown', (event) => {{"
        " event.target.style.background = event.target.style.background === 'rgb(192, 64, 32)' ? '#208040' : "
        "'#c04020'; Echo('clicked'); }});"
        "function frame(time) {{ drawn++; draw(time); if (!location.hash) requestAnimationFrame(frame); }}"
        "function draw(time) {{ {3} }}"
        "requestAnimationFrame(frame); if (location.search.includes('report')) setInterval(() => "
        "fetch('/frames?drawn=' + drawn + '&at=' + performance.now()), 250);</script></body></html>",
        width, height, setUp, draw);
}

// A 2D canvas: a gradient changing colour, 150 circles moving over it and the frame's number.
std::string animatedPage(int width, int height) {
    return pageAround("const context = canvas.getContext('2d');",
                      "const sky = context.createLinearGradient(0, 0, w, h);"
                      " sky.addColorStop(0, `hsl(${(time / 20) % 360}, 70%, 60%)`); sky.addColorStop(1, '#203040');"
                      " context.fillStyle = sky; context.fillRect(0, 0, w, h);"
                      " for (let i = 0; i < 150; i++) { const a = time / 1000 + i;"
                      " context.fillStyle = `hsla(${i * 37 % 360}, 80%, 55%, 0.7)`; context.beginPath();"
                      " context.arc((w / 2) + Math.cos(a * 1.3) * w * 0.45, (h / 2) + Math.sin(a * 0.7) * h * 0.45,"
                      " 6 + i % 20, 0, 2 * Math.PI); context.fill(); }"
                      " context.fillStyle = '#ffffff'; context.font = '24px sans-serif';"
                      " context.fillText('Frame ' + drawn, 20, h - 20);",
                      width, height);
}

// A WebGL canvas, as a game's library draws one: a background shaded afresh each frame from the time, and 150
// sprites (points, blended) moving over it, their places computed by the page and uploaded each frame.
std::string webglPage(int width, int height) {
    return pageAround(
        "const gl = canvas.getContext('webgl');"
        " const build = (vertex, fragment) => { const program = gl.createProgram();"
        " for (const [type, source] of [[gl.VERTEX_SHADER, vertex], [gl.FRAGMENT_SHADER, fragment]]) {"
        " const shader = gl.createShader(type); gl.shaderSource(shader, source); gl.compileShader(shader);"
        " gl.attachShader(program, shader); } gl.linkProgram(program); return program; };"
        " const sky = build('attribute vec2 p; varying vec2 v; void main() { v = p; gl_Position = vec4(p, 0, 1); }',"
        " 'precision mediump float; varying vec2 v; uniform float t; void main() { gl_FragColor = vec4(0.5 + 0.5 *"
        " sin(t + v.x * 3.0), 0.5 + 0.5 * sin(t * 0.7 + v.y * 4.0), 0.6, 1); }');"
        " const sprites = build('attribute vec3 p; varying float hue; void main() { hue = p.z; gl_PointSize = 12.0 +"
        " mod(p.z, 20.0) * 2.0; gl_Position = vec4(p.xy, 0, 1); }', 'precision mediump float; varying float hue;"
        " void main() { if (length(gl_PointCoord - 0.5) > 0.5) discard; gl_FragColor = vec4(fract(hue * 0.37),"
        " fract(hue * 0.61), fract(hue * 0.13), 0.7); }');"
        " const quad = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, quad);"
        " gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);"
        " const places = new Float32Array(150 * 3); const moving = gl.createBuffer();"
        " gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA); gl.viewport(0, 0, w, h);"
        " const at = gl.getUniformLocation(sky, 't');",
        "gl.useProgram(sky); gl.uniform1f(at, time / 1000); gl.bindBuffer(gl.ARRAY_BUFFER, quad);"
        " gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);"
        " gl.drawArrays(gl.TRIANGLES, 0, 3);"
        " for (let i = 0; i < 150; i++) { const a = time / 1000 + i; places[i * 3] = Math.cos(a * 1.3) * 0.9;"
        " places[i * 3 + 1] = Math.sin(a * 0.7) * 0.9; places[i * 3 + 2] = i; }"
        " gl.useProgram(sprites); gl.bindBuffer(gl.ARRAY_BUFFER, moving);"
        " gl.bufferData(gl.ARRAY_BUFFER, places, gl.DYNAMIC_DRAW);"
        " gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 0, 0); gl.drawArrays(gl.POINTS, 0, 150);",
        width, height);
}

using PageMaker = std::string (*)(int width, int height);

// Runs frames of the loop as a game does, about 60 a second, drawing the stage each; `each` after every frame.
// False when `done` does not hold within a minute.
bool runFrames(MainLoop& loop, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    const auto began = Clock::now();
    double next = platform::Clock::current().getTimer();
    while (!done()) {
        if (Clock::now() - began > std::chrono::minutes(1)) {
            return false;
        }
        loop.runFrame();
        if (each) {
            each();
        }
        // As the game waits for its next frame, reading the browser's messages and its pages' changes as they come.
        next = loop.waitForFrame(next, 1000.0 / 60);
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

// The processor time so far of one process, in seconds.
double processCpuSeconds(pid_t pid) {
    std::ifstream stat(fmt::format("/proc/{}/stat", pid));
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field[13];
    for (auto& value : field) {
        fields >> value;
    }
    return (std::atof(field[11].c_str()) + std::atof(field[12].c_str())) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The display servers our process started other than `other`: the shown page's browser's.
std::vector<pid_t> ourDisplayServers(pid_t other) {
    std::vector<pid_t> servers;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (pid <= 0 || pid == other || open == std::string::npos || close == std::string::npos ||
            line.substr(open + 1, close - open - 1) != "Xvfb") {
            continue;
        }
        std::istringstream fields(line.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == ::getpid()) {
            servers.push_back(pid);
        }
    }
    return servers;
}

// The same browser program drawing a page in a window of its own, as a player's browser would: an application window
// of the page's size on a virtual display of its own (Xvfb, no window manager), with the flags our browsers have.
class PageInOwnWindow {
public:
    PageInOwnWindow(const std::string& url, int width, int height) {
        std::string reason;
        m_display = platform::web::PrivateDisplay::start(m_folder.home(), reason);
        const auto program = platform::web::BrowserProcess::findProgram();
        if (!m_display || !program) {
            return;
        }
        std::vector<std::string> arguments{"--app=" + url, fmt::format("--window-size={},{}", width, height),
                                           "--window-position=0,0",
                                           "--user-data-dir=" + (m_folder.home() / "profile").string()};
        const auto flags = platform::web::BrowserProcess::flags(true);
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        const char* path = std::getenv("PATH");
        m_pid = platform::web::ChildProgram::start(
            *program, arguments,
            {"DISPLAY=" + m_display->name(), "XAUTHORITY=" + m_display->authority().string(),
             "HOME=" + m_folder.home().string(), "TMPDIR=" + m_folder.home().string(),
             "DBUS_SESSION_BUS_ADDRESS=disabled:", std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")},
            {}, reason);
    }
    ~PageInOwnWindow() {
        if (m_pid) {
            platform::web::ChildProgram::end(*m_pid);
        }
    }
    PageInOwnWindow(const PageInOwnWindow&) = delete;
    PageInOwnWindow& operator=(const PageInOwnWindow&) = delete;

    [[nodiscard]] bool running() const { return m_pid.has_value(); }
    // The browser's processor time so far, all its processes, and its display server's.
    [[nodiscard]] double browserSeconds() const {
        const auto kinds = groupCpuSeconds(*m_pid);
        double sum = 0;
        for (const auto& [kind, seconds] : kinds) {
            sum += seconds;
        }
        return sum;
    }
    [[nodiscard]] double displaySeconds() const { return processCpuSeconds(m_display->pid()); }
    [[nodiscard]] pid_t displayPid() const { return m_display->pid(); }

private:
    testsupport::TempHome m_folder;
    std::unique_ptr<platform::web::PrivateDisplay> m_display;
    std::optional<pid_t> m_pid;
};

// The page's frames a second between the first and the last of its reports (`/frames?drawn=...&at=...`) from
// `first` on.
double reportedFramesPerSecond(const std::vector<testsupport::HttpRequest>& requests, std::size_t first) {
    std::vector<std::pair<double, double>> reports;
    for (std::size_t index = first; index < requests.size(); ++index) {
        double drawn = 0;
        double at = 0;
        if (std::sscanf(requests[index].target.c_str(), "/frames?drawn=%lf&at=%lf", &drawn, &at) == 2) {
            reports.emplace_back(drawn, at);
        }
    }
    return reports.size() < 2 || reports.back().second <= reports.front().second
               ? 0
               : (reports.back().first - reports.front().first) * 1000 /
                     (reports.back().second - reports.front().second);
}

// A view of the animated page on a stage of the page's size, whose answers it counts.
class AnimatedPage {
public:
    AnimatedPage(int width, int height, bool animated = true, PageMaker make = animatedPage)
        : m_width(width), m_height(height) {
        m_server.ignoreQuery = true;
        m_server.route("/anim.html",
                       testsupport::HttpResponse(200, make(width, height), {{"Content-Type", "text/html"}}));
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
    // The frames the page drew so far, and when by its own clock (ms), so that its rate is taken over its own span,
    // which the asks' round trips leave a frame or two longer than the stage's.
    std::pair<double, double> framesDrawn() {
        std::pair<double, double> drawn;
        std::sscanf(ask("drawn + '_' + performance.now()").c_str(), "%lf_%lf", &drawn.first, &drawn.second);
        return drawn;
    }
    std::string url(const std::string& target) const { return m_server.url(target); }
    const std::vector<testsupport::HttpRequest>& requests() const { return m_server.requests(); }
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
                ++m_frames;
                shown = m_canvas.draw(*m_stage);
                if (auto now = view.picture(); now != last) {
                    last = now;
                    ++pictures;
                }
            });
        return shown != nullptr ? pictures : 0;
    }

    // Seconds from a press on the button until the stage shows its new colour, the frames after the press's own
    // until the one that shows it counted in `frames`, and (`heard`) until the page's answer from its handler came
    // back.
    double clickToStage(double& heard, int& frames) {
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
        // The press goes out in the frame that comes first, as a player's does in the frame it came in.
        frames = -1;
        bool changed = false;
        runFrames(
            m_loop, [&] { return changed && heard >= 0; },
            [&] {
                const double now = std::chrono::duration<double>(Clock::now() - began).count();
                if (heard < 0 && m_answers > answers) {
                    heard = now;
                }
                frames += changed ? 0 : 1;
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
    // The stage's frames run so far.
    int m_frames = 0;
    StageWebView view{m_loop};
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration: two seconds shown, counting the stage's new pictures and the page's frames, with the same page
// drawn meanwhile by the same browser program in a window of its own on a virtual display of its own; then two
// seconds of the same page not shown, counting its frames alone.
void measurePicturesOnStage(benchmark::State& state, PageMaker make) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    AnimatedPage page(width, height, true, make);
    if (!page.shownOnStage()) {
        state.SkipWithError("the page was not shown");
        return;
    }
    const PageInOwnWindow ownWindow(page.url("/anim.html?report"), width, height);
    if (!ownWindow.running()) {
        state.SkipWithError("the page in a window of its own did not start");
        return;
    }
    constexpr double seconds = 2;
    double pictures = 0;
    // The page's frames, and the seconds of its clock they took.
    std::pair<double, double> framesShown;
    std::pair<double, double> framesAlone;
    const auto addFrames = [](std::pair<double, double>& sum, std::pair<double, double> before,
                              std::pair<double, double> after) {
        sum.first += after.first - before.first;
        sum.second += (after.second - before.second) / 1000;
    };
    double framesOwnWindow = 0;
    double stageFrames = 0;
    std::map<std::string, double> cpuShown;
    std::map<std::string, double> cpuAlone;
    const pid_t browser = page.browserPid();
    const auto displays = ourDisplayServers(ownWindow.displayPid());
    const auto displaySeconds = [&] {
        double sum = 0;
        for (const pid_t display : displays) {
            sum += processCpuSeconds(display);
        }
        return sum;
    };
    for (auto _ : state) {
        page.show(true);
        page.picturesOver(0.5);
        const CpuSpan shownSpan(browser);
        const double displayBefore = displaySeconds();
        const double ownBefore = ownWindow.browserSeconds();
        const double ownDisplayBefore = ownWindow.displaySeconds();
        const std::size_t reportsBefore = page.requests().size();
        auto drawn = page.framesDrawn();
        const int stageFramesBefore = page.m_frames;
        pictures += page.picturesOver(seconds);
        stageFrames += page.m_frames - stageFramesBefore;
        addFrames(framesShown, drawn, page.framesDrawn());
        shownSpan.addTo(cpuShown);
        cpuShown["display"] += displaySeconds() - displayBefore;
        cpuShown["own_window_browser"] += ownWindow.browserSeconds() - ownBefore;
        cpuShown["own_window_display"] += ownWindow.displaySeconds() - ownDisplayBefore;
        framesOwnWindow += reportedFramesPerSecond(page.requests(), reportsBefore) * seconds;
        page.show(false);
        page.picturesOver(0.5);
        const CpuSpan aloneSpan(browser);
        drawn = page.framesDrawn();
        page.picturesOver(seconds);
        addFrames(framesAlone, drawn, page.framesDrawn());
        aloneSpan.addTo(cpuAlone);
        state.SetIterationTime(seconds);
    }
    const double total = seconds * static_cast<double>(state.iterations());
    state.counters["stage_pictures_per_s"] = pictures / total;
    state.counters["stage_frames_per_s"] = stageFrames / total;
    state.counters["page_frames_shown_per_s"] = framesShown.first / framesShown.second;
    state.counters["page_frames_alone_per_s"] = framesAlone.first / framesAlone.second;
    state.counters["own_window_frames_per_s"] = framesOwnWindow / total;
    state.counters["x_page"] = pictures / total / state.counters["page_frames_shown_per_s"];
    state.counters["x_alone"] = pictures / total / state.counters["page_frames_alone_per_s"];
    for (const auto& [kind, cpu] : cpuShown) {
        state.counters["cpu_shown_" + kind] = cpu / total;
    }
    for (const auto& [kind, cpu] : cpuAlone) {
        state.counters["cpu_alone_" + kind] = cpu / total;
    }
    state.counters["x_browser_cpu"] = cpuShown["browser_all"] / cpuAlone["browser_all"];
    // The browser's and its display's time for the page shown over the stage against theirs for it in its own window.
    state.counters["x_own_window"] = (cpuShown["browser_all"] + cpuShown["display"]) /
                                     (cpuShown["own_window_browser"] + cpuShown["own_window_display"]);
}

void BM_AnimatedPagePicturesOnStage(benchmark::State& state) {
    measurePicturesOnStage(state, animatedPage);
}
BENCHMARK(BM_AnimatedPagePicturesOnStage)
    ->Args({800, 600})
    ->Args({200, 150})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

// The same with a WebGL canvas, drawn by the browser in software.
void BM_AnimatedWebGLPagePicturesOnStage(benchmark::State& state) {
    measurePicturesOnStage(state, webglPage);
}
BENCHMARK(BM_AnimatedWebGLPagePicturesOnStage)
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
    std::vector<double> frames;
    for (auto _ : state) {
        double answered = 0;
        int drawn = 0;
        const double seconds = page.clickToStage(answered, drawn);
        if (seconds < 0 || answered < 0) {
            state.SkipWithError("the click did not reach the stage");
            return;
        }
        toStage.push_back(seconds);
        heard.push_back(answered);
        frames.push_back(drawn);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = median(toStage) * 1000;
    state.counters["median_frames_at_60"] = median(toStage) * 60;
    // The stage's frames after the press's own until the one that showed it.
    state.counters["median_frames"] = median(frames);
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
