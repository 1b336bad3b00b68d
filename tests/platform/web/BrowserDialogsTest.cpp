// Pages in the real browser whose dialogs, printing or open documents hold their load: they show all the same,
// their dialogs over them and never the browser's own, and their clocks run with the wall clock.
#include "platform/media/PageDialogView.h"
#include "platform/media/ShownPages.h"
#include "support/BrowserViews.h"
#include "support/ScopedDisplayServer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace platform::web::browsertest {
namespace {

using Clock = std::chrono::steady_clock;

class BrowserDialogsTest : public BrowserWebViewTest {
protected:
    // The stage's pixel where the page of `colour` shows beneath a dialog drawn by the game, but outside its panel.
    static std::uint32_t veiled(std::uint32_t colour, int width, int height, int x, int y) {
        const auto page = display::BitmapData::create(width, height, false, colour);
        media::PageDialogView dialog(WebViewClient::Dialog{});
        return dialog.over(page, width, height)->getPixel32(x, y);
    }
    // The view shows the page at `path`, which holds `body`, over the whole stage.
    void show(StagePictures& pictures, ViewProbe& probe, const std::string& path, const std::string& body) {
        server.route(path, browsertest::page(body));
        probe.view->setStage(&pictures.stage());
        probe.view->setViewPort(geom::Rectangle(0, 0, pictures.stage().stageWidth(), pictures.stage().stageHeight()));
        probe.view->loadURL(server.url(path));
    }
    // The player presses Enter: OK.
    static void accept(StageWebView& view) {
        for (const auto type : {WebViewBackend::Key::Type::down, WebViewBackend::Key::Type::up}) {
            WebViewBackend::Key key;
            key.type = type;
            key.key = "Enter";
            key.code = "Enter";
            key.keyCode = 13;
            view.key(key);
        }
    }
};

// A page whose load a dialog, an open document or printing holds shows all the same, and the scripted input finds
// it: a question asked while it loads waits for the answer over what the view shows and the page goes on once it is
// given; a document drawn whose load never ends is shown as it is a while later; printing is answered at once. Each
// says so in a line naming the page.
TEST_F(BrowserDialogsTest, APageWhoseLoadIsHeldShowsAllTheSame) {
    const std::string colour = "<style>body { background: #208040; }</style>";
    struct Case {
        std::string name;
        std::string body;
        bool asks;
        std::string level;
        std::string line;
    };
    const Case cases[] = {
        {"loading-alert", "<script>alert('Welcome');</script>" + colour + "<p>after</p>", true, "info",
         "asked for a dialog while it loaded: it shows with the dialog over it"},
        {"framed-alert",
         colour + "<iframe sandbox='allow-scripts allow-modals' srcdoc=\"<script>alert('From a frame')</script>\">"
                  "</iframe>",
         true, "", ""},
        {"open-document",
         colour + "<iframe id='f'></iframe><script>f.contentDocument.open(); f.contentDocument.write('open');"
                  "</script>",
         false, "info", "has drawn but not finished loading in 10 s: it is shown as it is"},
        {"printing", colour + "<script>print(); document.title = 'printed';</script>", false, "warning",
         "asked for a printout, which is refused"},
    };
    for (const Case& page : cases) {
        SCOPED_TRACE(page.name);
        testsupport::RecordingDiagnostics diagnostics;
        const std::string path = "/" + page.name + ".html";
        StagePictures pictures(*s_loop, 300, 200);
        ViewProbe probe(*s_loop);
        show(pictures, probe, path, page.body);
        const auto front = [&] { return media::ShownPages(pictures.stage()).front(); };
        if (page.asks) {
            ASSERT_TRUE(waitFor([&] { return probe.view->dialog() != nullptr && front() == probe.view.get(); }));
            EXPECT_EQ(probe.completes, 0);
            pictures.frame(0, 0);
            accept(*probe.view);
            EXPECT_TRUE(waitFor([&] { return probe.completes == 1; }));
        }
        if (!page.line.empty()) {
            EXPECT_TRUE(waitFor([&] {
                return diagnostics.count(page.level, fmt::format("the page \"{}\" {}", server.url(path), page.line)) ==
                       1;
            }));
        }
        EXPECT_TRUE(waitFor([&] { return front() == probe.view.get(); }));
        probe.view->dispose();
    }
}

// A page's clocks run with the wall clock: across an alert the test holds open a while and across a timer, its
// `performance.now` and `Date.now` measure what the test's steady clock measures.
TEST_F(BrowserDialogsTest, APagesClocksRunWithTheWallClock) {
    server.route("/clocks.html",
                 page("<script>addEventListener('load', () => setTimeout(() => {"
                      "const p = performance.now(), d = Date.now(); alert('time');"
                      "const q = performance.now(), e = Date.now();"
                      "setTimeout(() => Echo([q - p, e - d, performance.now() - q, Date.now() - e].map(Math.round)"
                      ".join(' ')), 1000); }));</script>"));
    StagePictures pictures(*s_loop, 300, 200);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 300, 200));
    probe.view->loadURL(server.url("/clocks.html"));
    ASSERT_TRUE(waitFor([&] { return probe.view->dialog() != nullptr; }));
    const auto seen = Clock::now();
    constexpr std::chrono::milliseconds held{2000};
    testsupport::runUntil(*s_loop, [&] { return Clock::now() - seen >= held; });
    const auto answered = Clock::now();
    accept(*probe.view);
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    const auto echoed = Clock::now();
    std::istringstream words(dataOf(probe.answers.back()));
    double alertPerformance = 0, alertDate = 0, timerPerformance = 0, timerDate = 0;
    ASSERT_TRUE(words >> alertPerformance >> alertDate >> timerPerformance >> timerDate) << probe.answers.back();
    const auto ms = [](Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); };
    // The alert was open from before the test saw it until after it was answered; the timer ran within the time
    // from the answer to the echo. A busy machine widens both, but not tenfold.
    for (const double alert : {alertPerformance, alertDate}) {
        EXPECT_GE(alert, ms(held) - 50);
        EXPECT_LE(alert, ms(echoed - seen) + 2000);
    }
    for (const double timer : {timerPerformance, timerDate}) {
        EXPECT_GE(timer, 990);
        EXPECT_LE(timer, ms(echoed - answered) + 100);
    }
    probe.view->dispose();
}

// The browser draws its own box of a dialog into the page's window too, which the view never shows: each picture
// the page gives, across alerts, questions and prompts asked one after another as it keeps drawing, asked at its
// load, and asked from a sandboxed frame, holds the page's colours alone, and the page goes on drawing after each.
TEST_F(BrowserDialogsTest, TheBrowsersOwnDialogBoxIsInNoPictureOfThePage) {
    // A new colour every animation frame, and every fifth frame a dialog.
    const std::string asking =
        "<script>const colours = ['#208040', '#802040', '#204080']; let asked = 0, drawn = 0;"
        "function draw() { document.body.style.background = colours[drawn++ % 3];"
        "  if (drawn % 5 === 0 && asked < 6) window[['alert', 'confirm', 'prompt'][asked % 3]]('Asked ' + ++asked);"
        "  requestAnimationFrame(draw); }"
        "requestAnimationFrame(draw);</script>";
    const std::string still = "<style>html, body { margin: 0; height: 100%; background: #208040; }</style>";
    struct Case {
        std::string name;
        std::string body;
        int dialogs;
    };
    const Case cases[] = {
        {"one-after-another", still + asking, 6},
        {"at-load",
         still + "<script>for (let i = 0; i < 3; ++i) alert('Loading ' + i);</script>"
                 "<script>addEventListener('load', () => document.body.style.background = '#802040');</script>",
         3},
        {"framed",
         still +
             "<iframe sandbox='allow-scripts allow-modals' style='position: fixed; left: 0; top: 0; border: 0; "
             "width: 100vw; height: 100vh' srcdoc=\"" +
             still + "<body>" + asking + "\"></iframe>",
         6},
    };
    constexpr std::uint32_t colours[] = {0xFF208040u, 0xFF802040u, 0xFF204080u};
    // The page's colours, as the browser draws them, a step off here and there.
    const auto pageColour = [&colours](std::uint32_t pixel) {
        return std::any_of(std::begin(colours), std::end(colours), [pixel](std::uint32_t colour) {
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 2) {
                    return false;
                }
            }
            return true;
        });
    };
    for (const Case& page : cases) {
        SCOPED_TRACE(page.name);
        const std::string path = "/" + page.name + ".html";
        StagePictures pictures(*s_loop, 480, 360);
        ViewProbe probe(*s_loop);
        show(pictures, probe, path, page.body);
        int pictured = 0;
        std::string foreign;
        // A frame, and the page's picture beneath what the view draws over it.
        const auto look = [&] {
            pictures.frame(0, 0);
            const auto shown = probe.view->backend()->picture();
            for (int at = 0; shown && foreign.empty() && at < shown->width() * shown->height(); ++at) {
                const std::uint32_t pixel = shown->getPixel32(at % shown->width(), at / shown->width());
                if (!pageColour(pixel)) {
                    foreign = fmt::format("{:08x} at {}, {} in picture {}", pixel, at % shown->width(),
                                          at / shown->width(), pictured + 1);
                }
            }
            pictured += shown ? 1 : 0;
            return shown;
        };
        int answered = 0;
        ASSERT_TRUE(waitFor([&] {
            look();
            if (probe.view->dialog() != nullptr) {
                accept(*probe.view);
                ++answered;
            }
            return answered == page.dialogs;
        })) << answered
            << " dialogs answered";
        const auto last = look();
        EXPECT_TRUE(waitFor([&] { return look() != last; }));
        EXPECT_EQ(foreign, "");
        probe.view->dispose();
    }
}

} // namespace
} // namespace platform::web::browsertest
