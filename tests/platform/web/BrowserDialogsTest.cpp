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
        server.route(path, browsertest::page(page.body));
        StagePictures pictures(*s_loop, 300, 200);
        ViewProbe probe(*s_loop);
        probe.view->setStage(&pictures.stage());
        probe.view->setViewPort(geom::Rectangle(0, 0, 300, 200));
        probe.view->loadURL(server.url(path));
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

} // namespace
} // namespace platform::web::browsertest
