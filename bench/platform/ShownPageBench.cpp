// A web page shown over the stage, in the real browser: how soon a change of the page reaches the stage's
// picture, against the browser's own picture of the page decoded and drawn onto the stage (the least any
// way of showing the change must wait for), with the decoding and drawing alone, the game's share of it; and
// what a frame costs with a page shown that stays as it is, against the same frame without a page.
#include "platform/MainLoop.h"
#include "platform/app/StageCanvas.h"
#include "platform/app/StageRunner.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/media/StageWebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedVirtualClock.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::MainLoop;
using platform::display::BitmapData;
using platform::display::Stage;
using platform::media::StageWebView;
using Clock = std::chrono::steady_clock;

const std::string pageText =
    "<!DOCTYPE html><html><head><style>body { margin: 0; background: #ffffff; font: 16px "
    "sans-serif; }</style></head><body><h1>A page</h1><p>Some text of the page, which "
    "stays as it is.</p><button id='go'>Continue</button></body></html>";

// Runs frames of the loop until `done` holds; false after a minute.
bool runUntil(MainLoop& loop, const std::function<bool()>& done) {
    const auto began = Clock::now();
    while (!done()) {
        if (Clock::now() - began > std::chrono::minutes(1)) {
            return false;
        }
        loop.runFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

// A view covering an 800 x 600 stage, its page on the loopback interface.
class ShownPage {
public:
    ShownPage() {
        m_server.route("/page.html", testsupport::HttpResponse(200, pageText, {{"Content-Type", "text/html"}}));
        m_stage->setSize(800, 600);
        view.setStage(m_stage.get());
        view.setViewPort(platform::geom::Rectangle(0, 0, 800, 600));
        view.loadURL(m_server.url("/page.html"));
    }

    bool shown() {
        return runUntil(m_loop, [this] { return view.picture() != nullptr; });
    }

    // Seconds from a change of the page's colour until the stage's picture shows it, drawing the stage each
    // frame as a run does.
    double change(std::uint32_t rgb) {
        const auto began = Clock::now();
        view.loadURL(fmt::format("javascript:document.body.style.background = '#{:06x}'", rgb));
        if (!showing(rgb)) {
            return -1;
        }
        return std::chrono::duration<double>(Clock::now() - began).count();
    }
    // Whether the stage comes to show the colour, as the page's frame brings it (JPEG: near it).
    bool showing(std::uint32_t rgb) {
        return runUntil(m_loop, [&] { return near(m_canvas.draw(*m_stage)->getPixel(400, 590), rgb); });
    }
    static bool near(std::uint32_t one, std::uint32_t other) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(static_cast<int>((one >> shift) & 0xFF) - static_cast<int>((other >> shift) & 0xFF)) > 6) {
                return false;
            }
        }
        return true;
    }

    // Seconds from a change until the browser's own picture of the page is decoded and drawn on the stage;
    // `drawing` is the decoding and drawing alone, the game's own work for a change.
    double capture(std::uint32_t rgb, double& drawing) {
        const auto began = Clock::now();
        view.loadURL(fmt::format("javascript:document.body.style.background = '#{:06x}'", rgb));
        std::vector<std::uint8_t> png;
        bool answered = false;
        view.capture([&](std::vector<std::uint8_t> picture, const std::string&) {
            png = std::move(picture);
            answered = true;
        });
        if (!runUntil(m_loop, [&] { return answered; })) {
            return -1;
        }
        const auto decoding = Clock::now();
        std::string error;
        const auto picture = platform::display::PngCodec::decode(png, error);
        if (!picture) {
            return -1;
        }
        m_onStage->copyPixels(*picture, picture->rect(), {0, 0}, true);
        if (!near(m_onStage->getPixel(400, 590), rgb)) {
            return -1;
        }
        drawing = std::chrono::duration<double>(Clock::now() - decoding).count();
        return std::chrono::duration<double>(Clock::now() - began).count();
    }

private:
    MainLoop m_loop;
    testsupport::LoopbackHttpServer m_server{m_loop};
    std::shared_ptr<Stage> m_stage = std::make_shared<Stage>(m_loop);
    platform::app::StageCanvas m_canvas;
    std::shared_ptr<BitmapData> m_onStage = BitmapData::create(800, 600, false);

public:
    StageWebView view{m_loop};
};

// Each iteration changes the page twice: once as the stage shows it, once for the browser's picture.
void BM_PageChangeToStage(benchmark::State& state) {
    ShownPage page;
    if (!page.shown()) {
        state.SkipWithError("the page was not shown");
        return;
    }
    double changeSeconds = 0;
    double floorSeconds = 0;
    double drawingSeconds = 0;
    std::uint32_t colour = 0x204060;
    for (auto _ : state) {
        colour = (colour + 0x102030) & 0xFFFFFF;
        const double seconds = page.change(colour);
        colour = (colour + 0x102030) & 0xFFFFFF;
        double drawing = 0;
        const double floor = page.capture(colour, drawing);
        drawingSeconds += drawing;
        // The page's frame of that change is in before the next change is timed.
        if (!page.showing(colour)) {
            state.SkipWithError("the change did not reach the stage");
            return;
        }
        if (seconds < 0 || floor < 0) {
            state.SkipWithError("the change did not reach the stage");
            return;
        }
        state.SetIterationTime(seconds);
        changeSeconds += seconds;
        floorSeconds += floor;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames_at_60"] = std::ceil(changeSeconds / iterations * 60);
    state.counters["floor_capture_ms"] = floorSeconds * 1000 / iterations;
    state.counters["x_capture"] = changeSeconds / floorSeconds;
    state.counters["decode_draw_ms"] = drawingSeconds * 1000 / iterations;
}
BENCHMARK(BM_PageChangeToStage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The same stage twice, on loops of their own: a background picture and a hundred small shapes, frames run
// through StageRunner on a virtual clock; one of them with a page shown over it that stays as it is.
class StageFrames {
public:
    explicit StageFrames(MainLoop& loop) : m_stage(std::make_shared<Stage>(loop)), m_runner(*m_stage, loop) {
        m_stage->setSize(800, 600);
        auto background = BitmapData::create(800, 600, false, 0xFF406080u);
        m_stage->addChild(std::make_shared<platform::display::Bitmap>(background));
        for (int index = 0; index < 100; ++index) {
            auto shape = std::make_shared<platform::display::Shape>();
            shape->graphics().beginFill(0x102030 * static_cast<std::uint32_t>(index % 7));
            shape->graphics().drawRect(0, 0, 40, 30);
            shape->setX(index % 10 * 78);
            shape->setY(index / 10 * 58);
            m_stage->addChild(shape);
        }
    }
    Stage& stage() const { return *m_stage; }
    void frame() { m_runner.run(1); }

private:
    std::shared_ptr<Stage> m_stage;
    platform::app::StageRunner m_runner;
};

// Argument: the view port's width (its height three quarters of it), centred on the stage; 800 covers it.
void BM_FrameWithIdlePage(benchmark::State& state) {
    testsupport::ScopedVirtualClock clock;
    MainLoop withPage;
    MainLoop without;
    StageFrames shown(withPage);
    StageFrames plain(without);
    testsupport::LoopbackHttpServer server(withPage);
    server.route("/page.html", testsupport::HttpResponse(200, pageText, {{"Content-Type", "text/html"}}));
    StageWebView view(withPage);
    const double width = static_cast<double>(state.range(0));
    view.setStage(&shown.stage());
    view.setViewPort(platform::geom::Rectangle((800 - width) / 2, (600 - width * 0.75) / 2, width, width * 0.75));
    view.loadURL(server.url("/page.html"));
    if (!runUntil(withPage, [&] { return view.picture() != nullptr; })) {
        state.SkipWithError("the page was not shown");
        return;
    }
    // Whatever the page still had to draw is in.
    for (int index = 0; index < 30; ++index) {
        shown.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    benchsupport::Turns turns;
    for (auto _ : state) {
        state.SetIterationTime(turns.run(
            [&] {
                clock->advance(1000.0 / 60);
                shown.frame();
            },
            [&] {
                clock->advance(1000.0 / 60);
                plain.frame();
            }));
    }
    state.counters["x_without_page"] = turns.ratio();
    state.counters["without_page_us"] = turns.floorSeconds() * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithIdlePage)->Arg(800)->Arg(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
