// Pages drawn by the browser on its private display and read from their windows: exact pictures, the same as the
// browser's own, whole or where they changed; a page laid out at each new size as it moves; the display's files
// gone with the browser, or swept by a later run when our program was killed; and pages cast as before, with one
// line saying so, where the display server cannot start.
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "platform/app/StageCanvas.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/media/StageWebView.h"
#include "platform/web/Browser.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingDiagnostics.h"
#include "support/RunUntil.h"
#include "support/ScopedDisplayServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {
namespace {

using testsupport::HttpResponse;
using testsupport::LoopbackHttpServer;

HttpResponse page(const std::string& body) {
    return HttpResponse(200,
                        "<!DOCTYPE html><html><body style='margin: 0; background: #ffffff'>" + body + "</body></html>",
                        {{"Content-Type", "text/html; charset=utf-8"}});
}

// A page whose canvas in its top left corner changes colour at every animation frame, with `more` after it.
HttpResponse movingPage(const std::string& more) {
    return page("<canvas id='c' width='64' height='64'></canvas>" + more +
                "<script>const c = document.getElementById('c').getContext('2d'); "
                "function draw(time) { c.fillStyle = `hsl(${time / 5 % 360}, 70%, 50%)`; "
                "c.fillRect(0, 0, 64, 64); requestAnimationFrame(draw); } requestAnimationFrame(draw);</script>");
}

bool waitFor(MainLoop& loop, const std::function<bool()>& done) {
    return testsupport::runUntil(loop, done, std::chrono::seconds(60));
}

// A view on a stage of its own, drawn each frame.
class ShownPage {
public:
    ShownPage(MainLoop& loop, int width, int height)
        : m_loop(loop), m_stage(std::make_shared<display::Stage>(loop)), view(loop) {
        m_stage->setSize(width, height);
        m_stage->setColor(0x336699);
        view.setStage(m_stage.get());
        view.addEventListener(events::Event::COMPLETE, [this](events::Event&) { ++completes; });
    }

    // The stage's picture after a frame.
    const display::BitmapData& frame() {
        testsupport::runFrames(m_loop, 1);
        return *m_canvas.draw(*m_stage);
    }
    // The page as the browser drew it, decoded; null when it did not answer.
    std::shared_ptr<display::BitmapData> captured() {
        std::optional<std::vector<std::uint8_t>> png;
        view.backend()->capture([&](std::vector<std::uint8_t> picture, const std::string&) { png = picture; });
        if (!waitFor(m_loop, [&] { return png.has_value(); })) {
            return nullptr;
        }
        std::string error;
        return display::PngCodec::decode(*png, error);
    }
    // Whether the stage shows, at the view port's place, the browser's own picture of the page, pixel for pixel;
    // the first pixel that differs, when one does, in `differs`.
    bool showsTheBrowsersPicture(const geom::Rectangle& port, std::string& differs) {
        const auto own = captured();
        if (!own || own->width() != port.width || own->height() != port.height) {
            differs = "no picture of the port's size from the browser";
            return false;
        }
        const display::BitmapData& stage = frame();
        for (int y = 0; y < own->height(); ++y) {
            for (int x = 0; x < own->width(); ++x) {
                const auto shown = stage.getPixel32(static_cast<int>(port.x) + x, static_cast<int>(port.y) + y);
                if (shown != own->getPixel32(x, y)) {
                    differs = fmt::format("at {}, {}: {:08x} shown, {:08x} drawn", x, y, shown, own->getPixel32(x, y));
                    return false;
                }
            }
        }
        return true;
    }

private:
    MainLoop& m_loop;
    std::shared_ptr<display::Stage> m_stage;
    app::StageCanvas m_canvas;

public:
    media::StageWebView view;
    int completes = 0;
};

class PageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!BrowserProcess::findProgram()) {
            GTEST_SKIP() << "the browser program " << BrowserProcess::command() << " is not installed";
        }
    }
};

// The stage shows the browser's own picture of the page exactly, text too: once it has drawn, and after a change of
// a small part of it, read alone, in a page that keeps changing elsewhere.
TEST_F(PageWindowTest, TheStageShowsTheBrowsersOwnPictureExactly) {
    MainLoop loop;
    LoopbackHttpServer server(loop);
    server.route("/text.html",
                 page("<p style='font: 15px serif; margin: 10px'>Count the barrels, then press the one you "
                      "counted last.</p><div id='box' style='position: absolute; left: 100px; top: 150px; width: 40px; "
                      "height: 20px; background: #aa5500'></div>"
                      "<div id='tick' style='position: absolute; right: 0; bottom: 0; width: 6px; height: 6px'>"
                      "</div><script>let on = false; setInterval(() => { on = !on; document.getElementById('tick')"
                      ".style.background = on ? '#000000' : '#ffffff'; }, 30);</script>"));
    ShownPage shown(loop, 400, 300);
    ASSERT_FALSE(Browser::start(loop)->display().expired());
    const geom::Rectangle port(30, 20, 320, 240);
    shown.view.setViewPort(port);
    shown.view.loadURL(server.url("/text.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return shown.completes > 0 && shown.view.picture() != nullptr; }));
    // Its ticking corner is stopped for the comparison, and the whole page has a moment to be read.
    shown.view.loadURL("javascript:document.getElementById('tick').remove()");
    std::string differs;
    EXPECT_TRUE(waitFor(loop, [&] { return shown.showsTheBrowsersPicture(port, differs); })) << differs;
    shown.view.loadURL("javascript:document.getElementById('box').style.background = '#0055aa'");
    EXPECT_TRUE(waitFor(loop, [&] { return shown.frame().getPixel32(140, 180) == 0xFF0055AAu; }));
    EXPECT_TRUE(waitFor(loop, [&] { return shown.showsTheBrowsersPicture(port, differs); })) << differs;
    shown.view.dispose();
}

// A page that moves all the time is laid out at each new size of its view port and shown at it, nothing of it cut
// off nor stretched: a box it keeps in its bottom right corner shows there, at its own size.
TEST_F(PageWindowTest, AMovingPageIsShownLaidOutAtEachNewSize) {
    MainLoop loop;
    LoopbackHttpServer server(loop);
    server.route("/moving.html", movingPage("<div style='position: fixed; right: 0; bottom: 0; width: 10px; height: "
                                            "10px; background: #aa0055'></div>"));
    ShownPage shown(loop, 640, 400);
    shown.view.setViewPort(geom::Rectangle(0, 0, 300, 200));
    shown.view.loadURL(server.url("/moving.html"));
    for (const geom::Rectangle& port : {geom::Rectangle(0, 0, 300, 200), geom::Rectangle(20, 10, 600, 380),
                                        geom::Rectangle(0, 0, 160, 100), geom::Rectangle(40, 30, 517, 311)}) {
        shown.view.setViewPort(port);
        const int right = static_cast<int>(port.x + port.width);
        const int bottom = static_cast<int>(port.y + port.height);
        EXPECT_TRUE(waitFor(loop,
                            [&] {
                                const display::BitmapData& stage = shown.frame();
                                return stage.getPixel32(right - 1, bottom - 1) == 0xFFAA0055u &&
                                       stage.getPixel32(right - 10, bottom - 10) == 0xFFAA0055u &&
                                       stage.getPixel32(right - 12, bottom - 5) == 0xFFFFFFFFu &&
                                       stage.getPixel32(right - 5, bottom - 12) == 0xFFFFFFFFu;
                            }))
            << port.width << " x " << port.height;
    }
    shown.view.dispose();
}

// An animated page's new picture brings the loop's next frame forward, so that the frame meets it: a frame of two
// seconds comes when the page next draws after three quarters of it.
TEST_F(PageWindowTest, AnAnimatedPagesNewPictureBringsTheNextFrameForward) {
    MainLoop loop;
    LoopbackHttpServer server(loop);
    server.route("/moving.html", movingPage(""));
    ShownPage shown(loop, 200, 100);
    shown.view.setViewPort(geom::Rectangle(0, 0, 200, 100));
    shown.view.loadURL(server.url("/moving.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return shown.view.picture() != nullptr; }));
    auto& clock = Clock::current();
    constexpr double period = 2000;
    const double started = clock.getTimer();
    // Drawn, the page's picture is taken, so that its next change is told.
    shown.frame();
    loop.waitForFrame(started, period);
    const double came = clock.getTimer() - started;
    EXPECT_GE(came, 0.75 * period);
    EXPECT_LT(came, period) << "the frame came " << came << " ms after the last, unwoken";
    shown.view.dispose();
}

// A page that asks to be printed goes on, its picture shown as it draws it, with nothing of the browser's over it:
// nobody could close a print preview.
TEST_F(PageWindowTest, APageThatAsksToBePrintedGoesOnUncovered) {
    MainLoop loop;
    LoopbackHttpServer server(loop);
    server.route("/printing.html", page("<div style='width: 100%; height: 100%; position: fixed; background: #123456'>"
                                        "</div><script>print(); document.title = 'printed';</script>"));
    ShownPage shown(loop, 320, 200);
    const geom::Rectangle port(0, 0, 320, 200);
    shown.view.setViewPort(port);
    shown.view.loadURL(server.url("/printing.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return shown.completes > 0; }));
    shown.view.loadURL("javascript:document.body.firstChild.style.background = '#aa5500'");
    EXPECT_TRUE(waitFor(loop, [&] {
        const display::BitmapData& stage = shown.frame();
        return stage.getPixel32(5, 5) == 0xFFAA5500u && stage.getPixel32(160, 100) == 0xFFAA5500u &&
               stage.getPixel32(314, 194) == 0xFFAA5500u;
    }));
    std::string differs;
    EXPECT_TRUE(waitFor(loop, [&] { return shown.showsTheBrowsersPicture(port, differs); })) << differs;
    shown.view.dispose();
}

// The browser's window of the page, which each page's browser holds alone.
std::optional<std::int64_t> windowOf(Browser& browser, MainLoop& loop) {
    std::optional<std::int64_t> window;
    bool told = false;
    browser.send("Target.getTargets", nlohmann::json::object(), {}, nullptr, [&](const DevToolsMessage& targets) {
        for (const auto& target : DevToolsMessage::memberOf(targets.result, "targetInfos")) {
            if (DevToolsMessage::textOf(target, "type") == "page") {
                browser.send("Browser.getWindowForTarget", {{"targetId", DevToolsMessage::textOf(target, "targetId")}},
                             {}, nullptr, [&](const DevToolsMessage& answer) {
                                 window = DevToolsMessage::integerOf(answer.result, "windowId");
                                 told = true;
                             });
                return;
            }
        }
        told = true;
    });
    EXPECT_TRUE(waitFor(loop, [&] { return told; }));
    return window;
}

// The browser drawing its tab strip and address bar in a page's window (it left full-screen) never shows them on
// the stage, nor pushes the page down: the page's last picture stays until the window holds the document alone
// again, and from then on the stage follows the page as before, with nothing said.
TEST_F(PageWindowTest, TheBrowsersBarsNeverShowOverAPage) {
    testsupport::RecordingDiagnostics diagnostics;
    MainLoop loop;
    LoopbackHttpServer server(loop);
    server.route("/marked.html",
                 page("<div style='position: fixed; left: 0; top: 0; width: 10px; height: 10px; background: #0000aa'>"
                      "</div><div style='position: fixed; right: 0; bottom: 0; width: 10px; height: 10px; "
                      "background: #aa0055'></div>"));
    ShownPage shown(loop, 400, 300);
    shown.view.setViewPort(geom::Rectangle(20, 10, 320, 240));
    shown.view.loadURL(server.url("/marked.html"));
    const auto whole = [](const display::BitmapData& stage) {
        return stage.getPixel32(21, 11) == 0xFF0000AAu && stage.getPixel32(338, 248) == 0xFFAA0055u;
    };
    ASSERT_TRUE(waitFor(loop, [&] { return whole(shown.frame()); }));
    auto& browser = *dynamic_cast<BrowserPage&>(*shown.view.backend()).browser();
    const auto window = windowOf(browser, loop);
    ASSERT_TRUE(window.has_value());
    bool left = false;
    browser.send("Browser.setWindowBounds", {{"windowId", *window}, {"bounds", {{"windowState", "normal"}}}}, {},
                 nullptr, [&](const DevToolsMessage& answer) { left = !answer.error; });
    ASSERT_TRUE(waitFor(loop, [&] { return left; }));
    shown.view.loadURL("javascript:document.body.style.background = '#00aa55'");
    int pushed = 0;
    EXPECT_TRUE(waitFor(loop, [&] {
        const display::BitmapData& stage = shown.frame();
        pushed += whole(stage) ? 0 : 1;
        return stage.getPixel32(180, 130) == 0xFF00AA55u;
    }));
    EXPECT_EQ(pushed, 0) << "frames showing more than the page";
    std::string differs;
    EXPECT_TRUE(waitFor(loop, [&] {
        return shown.showsTheBrowsersPicture(geom::Rectangle(20, 10, 320, 240), differs);
    })) << differs;
    EXPECT_EQ(diagnostics.lines.size(), 0u);
    shown.view.dispose();
}

// While the browser shows its bars, the page is laid out in less than its window, and a press would meet another
// place of it than the picture (held meanwhile) shows: the press, and a look-up of an element, wait until the
// window fits again.
TEST_F(PageWindowTest, APressWhileTheBrowsersBarsShowMeetsWhatIsDrawn) {
    MainLoop loop;
    LoopbackHttpServer server(loop);
    server.route("/centred.html",
                 page("<div style='height: 100vh; display: flex; align-items: center'><button id='go' "
                      "style='width: 100%; height: 40px'>Go</button></div><script>addEventListener('click', "
                      "(event) => { location.href = '?ClickCallback&data=' + (event.target.id || 'elsewhere'); "
                      "});</script>"));
    ShownPage shown(loop, 320, 240);
    std::vector<std::string> clicked;
    std::optional<int> height;
    shown.view.addEventListener(events::LocationChangeEvent::LOCATION_CHANGING, [&](events::Event& event) {
        auto& change = static_cast<events::LocationChangeEvent&>(event);
        const std::string& location = change.location();
        if (const auto at = location.find("Callback&data="); at != std::string::npos) {
            change.preventDefault();
            const std::string data = location.substr(at + 14);
            if (location.find("ClickCallback") != std::string::npos) {
                clicked.push_back(data);
            } else {
                height = std::stoi(data);
            }
        }
    });
    shown.view.setViewPort(geom::Rectangle(0, 0, 320, 240));
    shown.view.loadURL(server.url("/centred.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return shown.completes > 0 && shown.view.picture() != nullptr; }));
    auto& page = dynamic_cast<BrowserPage&>(*shown.view.backend());
    const auto window = windowOf(*page.browser(), loop);
    ASSERT_TRUE(window.has_value());
    page.browser()->send("Browser.setWindowBounds", {{"windowId", *window}, {"bounds", {{"windowState", "normal"}}}});
    // Once the page has been laid out beneath the bars (its resize told before), the player presses the middle
    // of the picture, where the button is drawn.
    ASSERT_TRUE(waitFor(loop, [&] {
        if (height && *height < 240) {
            return true;
        }
        height.reset();
        shown.view.loadURL("javascript:location.href = '?HeightCallback&data=' + innerHeight");
        return testsupport::runUntil(
                   loop, [&] { return height.has_value(); }, std::chrono::seconds(5)) &&
               *height < 240;
    }));
    using Pointer = WebViewBackend::Pointer;
    for (const auto type : {Pointer::Type::moved, Pointer::Type::pressed, Pointer::Type::released}) {
        Pointer press;
        press.type = type;
        press.x = 160;
        press.y = 120;
        press.button = type == Pointer::Type::moved ? Pointer::Button::none : Pointer::Button::left;
        press.buttons = type == Pointer::Type::pressed ? 1 : 0;
        press.clickCount = type == Pointer::Type::moved ? 0 : 1;
        page.pointer(press);
    }
    std::optional<geom::Point> found;
    page.locate("go", [&](std::optional<geom::Point> middle, const std::string&) { found = middle; });
    ASSERT_TRUE(waitFor(loop, [&] { return !clicked.empty() && found.has_value(); }));
    EXPECT_EQ(clicked, std::vector<std::string>{"go"});
    EXPECT_EQ(found->y, 120);
    shown.view.dispose();
}

// A page's picture follows what it draws within two of the game's frames (60 a second): each click changes the
// page's colour, and the stage shows it by the second frame after the page has drawn it.
TEST_F(PageWindowTest, APagesPictureFollowsItsDrawingWithinTwoFrames) {
    MainLoop loop;
    LoopbackHttpServer server(loop);
    server.route("/clicked.html",
                 movingPage("<script>const colours = ['#aa5500', '#0055aa', '#55aa00']; let clicks = 0; "
                            "document.body.style.background = '#202020'; "
                            "addEventListener('click', () => { document.body.style.background = "
                            "colours[clicks++ % 3]; requestAnimationFrame(() => requestAnimationFrame(() => "
                            "{ location.href = '?DrawnCallback&data=' + clicks; })); });</script>"));
    ShownPage shown(loop, 320, 200);
    std::vector<std::string> drawn;
    shown.view.addEventListener(events::LocationChangeEvent::LOCATION_CHANGING, [&](events::Event& event) {
        auto& change = static_cast<events::LocationChangeEvent&>(event);
        if (change.location().find("DrawnCallback") != std::string::npos) {
            change.preventDefault();
            drawn.push_back(change.location());
        }
    });
    shown.view.setViewPort(geom::Rectangle(0, 0, 320, 200));
    shown.view.loadURL(server.url("/clicked.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return shown.frame().getPixel32(200, 150) == 0xFF202020u; }));
    // The game's frames, as its runner makes them.
    constexpr double period = 1000.0 / 60;
    double due = Clock::current().getTimer();
    const auto gameFrame = [&] {
        due = loop.waitForFrame(due, period);
        return shown.frame().getPixel32(200, 150);
    };
    for (const std::uint32_t colour : {0xFFAA5500u, 0xFF0055AAu, 0xFF55AA00u}) {
        const std::size_t clicks = drawn.size();
        for (const auto type : {WebViewBackend::Pointer::Type::pressed, WebViewBackend::Pointer::Type::released}) {
            WebViewBackend::Pointer event;
            event.type = type;
            event.x = 200;
            event.y = 150;
            event.button = WebViewBackend::Pointer::Button::left;
            event.buttons = type == WebViewBackend::Pointer::Type::pressed ? 1 : 0;
            event.clickCount = 1;
            shown.view.backend()->pointer(event);
        }
        ASSERT_TRUE(waitFor(loop, [&] {
            gameFrame();
            return drawn.size() > clicks;
        }));
        int frames = 1;
        while (frames <= 60 && gameFrame() != colour) {
            ++frames;
        }
        EXPECT_LE(frames, 2) << std::hex << colour;
    }
    shown.view.dispose();
}

// Where the display server cannot be started, one line says so and why, and pages are cast by a headless browser
// as they were before.
TEST_F(PageWindowTest, WithoutADisplayServerPagesAreCastAndOneLineSaysSo) {
    testsupport::RecordingDiagnostics diagnostics;
    const testsupport::ScopedDisplayServer missing("/nonexistent/Xvfb");
    for (int run = 0; run < 2; ++run) {
        MainLoop loop;
        LoopbackHttpServer server(loop);
        server.route("/page.html", page("<style>body { background: #123456 !important; }</style><p>A page</p>"));
        ShownPage shown(loop, 320, 200);
        shown.view.setViewPort(geom::Rectangle(20, 10, 200, 120));
        shown.view.loadURL(server.url("/page.html"));
        EXPECT_TRUE(waitFor(loop, [&] { return shown.frame().getPixel32(30, 20) == 0xFF123456u; }));
        EXPECT_TRUE(Browser::start(loop)->display().expired());
        shown.view.dispose();
    }
    EXPECT_EQ(diagnostics.count("warning",
                                "web pages are shown through the headless browser's screencast, at a "
                                "higher cost: the display server program \"/nonexistent/Xvfb\" was not "
                                "found"),
              1u);
    EXPECT_EQ(diagnostics.lines.size(), 1u);
}

// The number of the display of the one browser profile in `folder`; none when there is not exactly one.
std::optional<int> displayNoted(const std::filesystem::path& folder) {
    std::optional<int> number;
    int profiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(BrowserProcess::profilePrefix)) {
            ++profiles;
            int noted = -1;
            std::ifstream(entry.path() / "display") >> noted;
            number = noted >= 0 ? std::optional<int>(noted) : std::nullopt;
        }
    }
    return profiles == 1 ? number : std::nullopt;
}

// Whether the display's socket is there and no server takes clients on it: left by a server killed (a later
// server may have taken the number meanwhile, as the machine's other programs start servers of their own).
bool leftOver(int number) {
    const auto path = fmt::format("/tmp/.X11-unix/X{}", number);
    if (!std::filesystem::exists(path)) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool served = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return !served;
}

// The display's socket goes with the browser; a program killed with its browser leaves it, and a later run
// removes it with its profile.
TEST_F(PageWindowTest, TheDisplaysSocketGoesWithTheBrowserOrWithTheNextRun) {
    testsupport::TempHome folder;
    testsupport::ScopedEnvironment environment;
    environment.set("TMPDIR", folder.home().string());
    {
        std::string reason;
        auto process = BrowserProcess::start(reason);
        ASSERT_NE(process, nullptr) << reason;
        const auto number = displayNoted(folder.home());
        ASSERT_TRUE(number.has_value());
        EXPECT_TRUE(std::filesystem::exists(fmt::format("/tmp/.X11-unix/X{}", *number)));
        EXPECT_FALSE(leftOver(*number));
        process->end();
        EXPECT_FALSE(leftOver(*number));
    }
    const auto startThenDie = [&] {
        std::string reason;
        const auto process = BrowserProcess::start(reason);
        std::abort();
    };
    EXPECT_EXIT(startThenDie(), testing::KilledBySignal(SIGABRT), "");
    const auto number = displayNoted(folder.home());
    ASSERT_TRUE(number.has_value());
    // Killed with it by the system a moment later, its server leaves its socket.
    MainLoop loop;
    EXPECT_TRUE(testsupport::runUntil(loop, [&] { return leftOver(*number); }));
    BrowserProcess::sweepProfiles();
    EXPECT_FALSE(leftOver(*number));
    EXPECT_FALSE(displayNoted(folder.home()).has_value());
}

} // namespace
} // namespace platform::web
