// The game's processor time with its window on a display (a virtual X server under a window manager, as
// bench/README.md runs it): a still scene, the same scene with a still page shown over part of it, the same scene
// with its avatar walking across it (the reference: a picture to draw and its avatar's part to show every frame),
// and one whose whole picture changes every frame, each in a window of its own, in turns in one sitting, frames at 60 a
// second on the real clock as a player's. Read as the process's processor time over the wall time of the frames, in
// cores.
#include "platform/MainLoop.h"
#include "platform/app/StageRunner.h"
#include "platform/app/Window.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/StageScaleMode.h"
#include "platform/media/StageWebView.h"
#include "platform/text/TextField.h"
#include "support/LoopbackHttpServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace {

using platform::MainLoop;
using platform::display::BitmapData;
using platform::display::Stage;
using Clock = std::chrono::steady_clock;

constexpr int framesATurn = 60;

const std::string pageText =
    "<!DOCTYPE html><html><head><style>body { margin: 0; background: #f0f0e0; font: 16px sans-serif; }</style>"
    "</head><body><h1>The lamp</h1><p>A page that stays as it is.</p><button>Continue</button></body></html>";

double processSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A scene filling its window: a background, a hundred props, a line of text and an avatar, on a loop of its own.
class Scene {
public:
    Scene(int width, int height, std::string& error)
        : m_background(
              std::make_shared<platform::display::Bitmap>(BitmapData::create(width, height, false, 0xFF406080u))),
          m_window(platform::app::Window::open("Skerrowin", width, height, error)) {
        m_stage->setScaleMode(platform::display::StageScaleMode::NO_SCALE);
        m_stage->setSize(width, height);
        m_stage->addChild(m_background);
        for (int index = 0; index < 100; ++index) {
            auto prop = std::make_shared<platform::display::Shape>();
            prop->graphics().beginFill(0x102030 * static_cast<std::uint32_t>(index % 7 + 1));
            prop->graphics().drawRect(0, 0, 40, 30);
            prop->setX(index % 10 * width / 10.0);
            prop->setY(index / 10 * height / 10.0);
            m_stage->addChild(prop);
        }
        auto text = std::make_shared<platform::text::TextField>();
        text->setWidth(300);
        text->setText("The lamp is lit.");
        m_stage->addChild(text);
        m_avatar->setY(height / 2.0);
        m_stage->addChild(m_avatar);
        if (m_window) {
            m_runner = std::make_unique<platform::app::StageRunner>(*m_stage, m_loop, m_window.get());
        }
    }

    [[nodiscard]] bool open() const { return m_runner != nullptr; }
    MainLoop& loop() { return m_loop; }
    Stage& stage() { return *m_stage; }
    // The avatar walks a pixel a frame from now on, in this scene's frames only (enter-frame goes to every stage's
    // listeners).
    void walk() {
        m_runner->setFrameShown(
            [this](std::int64_t) { m_avatar->setX(static_cast<int>(m_avatar->x() + 1) % m_stage->stageWidth()); });
    }
    // The whole picture changes every frame from now on: the background fades in and out.
    void flicker() {
        m_runner->setFrameShown([this](std::int64_t frame) { m_background->setAlpha(frame % 2 == 0 ? 0.9 : 1.0); });
    }
    // Cores the frames took: processor time over wall time.
    double cores(int frames) {
        const double processor = processSeconds();
        const auto began = Clock::now();
        m_runner->run(frames);
        const double wall = std::chrono::duration<double>(Clock::now() - began).count();
        return (processSeconds() - processor) / wall;
    }

private:
    MainLoop m_loop;
    std::shared_ptr<Stage> m_stage = std::make_shared<Stage>(m_loop);
    std::shared_ptr<platform::display::Bitmap> m_background;
    std::shared_ptr<platform::display::Bitmap> m_avatar =
        std::make_shared<platform::display::Bitmap>(BitmapData::create(64, 96, true, 0xFFC08040u));
    std::unique_ptr<platform::app::Window> m_window;
    std::unique_ptr<platform::app::StageRunner> m_runner;
};

// Arguments: the window's width and height.
void BM_StillSceneInWindow(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::string error;
    Scene still(width, height, error);
    Scene paged(width, height, error);
    Scene moving(width, height, error);
    Scene flickering(width, height, error);
    if (!still.open() || !paged.open() || !moving.open() || !flickering.open()) {
        state.SkipWithError(("no window (run it on a display, see bench/README.md): " + error).c_str());
        return;
    }
    moving.walk();
    flickering.flicker();
    testsupport::LoopbackHttpServer server(paged.loop());
    server.route("/page.html", testsupport::HttpResponse(200, pageText, {{"Content-Type", "text/html"}}));
    platform::media::StageWebView view(paged.loop());
    view.setStage(&paged.stage());
    view.setViewPort(platform::geom::Rectangle(width / 4.0, height / 4.0, width / 2.0, height / 2.0));
    view.loadURL(server.url("/page.html"));
    const auto began = Clock::now();
    while (view.picture() == nullptr && Clock::now() - began < std::chrono::minutes(1)) {
        paged.cores(1);
    }
    if (view.picture() == nullptr) {
        state.SkipWithError("the page was never shown");
        return;
    }
    // Whatever the page and the windows still had to show is in.
    paged.cores(framesATurn);
    still.cores(framesATurn);
    double stillCores = 0;
    double pagedCores = 0;
    double movingCores = 0;
    double wholeCores = 0;
    for (auto _ : state) {
        const double cores = still.cores(framesATurn);
        state.SetIterationTime(cores);
        stillCores += cores;
        pagedCores += paged.cores(framesATurn);
        movingCores += moving.cores(framesATurn);
        wholeCores += flickering.cores(framesATurn);
    }
    const auto turns = static_cast<double>(state.iterations());
    state.counters["still_cores"] = stillCores / turns;
    state.counters["page_cores"] = pagedCores / turns;
    state.counters["moving_cores"] = movingCores / turns;
    state.counters["whole_cores"] = wholeCores / turns;
    state.counters["x_moving"] = stillCores / movingCores;
    state.counters["x_whole"] = movingCores / wholeCores;
}
BENCHMARK(BM_StillSceneInWindow)
    ->Args({800, 600})
    ->Args({1280, 760})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
