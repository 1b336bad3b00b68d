// Pages in the real browser never have the browser's own pickers, choosers or notices drawn over them or waiting on
// the player: what they ask is refused at once, with a line naming the page, and they go on taking input.
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace platform::web::browsertest {
namespace {

class BrowserSurfacesTest : public BrowserWebViewTest {};

constexpr std::uint32_t pageColour = 0xFF2A7F3Cu;
constexpr std::uint32_t pressedColour = 0xFF7F2A6Au;
const geom::Rectangle viewPort(0, 0, 640, 400);

// A page of one colour with a button that asks (`ask` runs on its click, or at load with `atLoad`) and one that
// changes the colour; what the ask came to is echoed: its promise's rejection, or the answer it resolved with.
HttpResponse askingPage(const std::string& ask, bool atLoad, const std::string& more = {}) {
    const std::string outcome = fmt::format(
        "const outcome = () => Promise.resolve().then(() => {}).then((answer) => "
        "Echo('answered ' + answer), (error) => Echo('refused ' + error.name));",
        ask);
    return page(fmt::format(
        "<style>body {{ margin: 0; background: #2a7f3c; }} button {{ position: absolute; width: 120px; height: "
        "40px; }}</style><button id='ask' style='left: 0; top: 0'>ask</button>"
        "<button id='mark' style='left: 0; top: 360px' "
        "onclick=\"document.body.style.background = '#7f2a6a'\">mark</button>{}"
        "<script>{} document.getElementById('ask').onclick = outcome; {}</script>",
        more, outcome, atLoad ? "outcome();" : ""));
}

// The view's pictures, laid over a stage as a run draws them.
struct ShownPage {
    explicit ShownPage(MainLoop& loop) : pictures(loop, 640, 400), probe(loop) {
        probe.view->setStage(&pictures.stage());
        probe.view->setViewPort(viewPort);
    }
    StagePictures pictures;
    ViewProbe probe;

    // The page's colour shown at x, y. A busy browser's first pictures may come in parts (black where not yet
    // drawn); what shows before the page is the pictures' tests' to judge, not these.
    [[nodiscard]] bool shownAt(int x, int y) { return pictures.until(x, y, pageColour).back() == pageColour; }
};

// Each way to the browser's own surfaces, asked by the page, at its load or on a click, or by a frame of the page's:
// the ask comes to an end at once (a picker drawn would hold it for ever), the refusal is told in a line naming the
// page, nothing of the browser's is drawn over the page (its middle and the corner where the browser draws its
// notices keep the page's colour) and the page takes the next click.
TEST_F(BrowserSurfacesTest, WhatWouldDrawOverAPageIsRefusedAtOnceWithALineAndThePageGoesOn) {
    struct Case {
        std::string name;
        std::string ask;
        bool atLoad;
        std::string outcome;
        std::string line;
        std::string more;
    };
    const std::string frameAsk =
        "<iframe allow='display-capture' style='border: 0; width: 10px; height: 10px' "
        "srcdoc=\"<script>navigator.mediaDevices.getDisplayMedia({video: true}).then("
        "() => parent.Echo('answered'), (error) => parent.Echo('refused ' + error.name));"
        "</script>\"></iframe>";
    const std::vector<Case> cases{
        {"a screen at load", "navigator.mediaDevices.getDisplayMedia({video: true})", true, "refused NotAllowedError",
         "a screen to share", ""},
        {"a screen on a click", "navigator.mediaDevices.getDisplayMedia({video: true})", false,
         "refused NotAllowedError", "a screen to share", ""},
        {"a screen from a frame", "0", false, "refused NotAllowedError", "a screen to share", frameAsk},
        {"a USB device", "navigator.usb.requestDevice({filters: []})", false, "refused NotFoundError", "a USB device",
         ""},
        {"a serial port", "navigator.serial.requestPort()", false, "refused NotFoundError", "a serial port", ""},
        {"an HID device", "navigator.hid.requestDevice({filters: []}).then((devices) => devices.length)", false,
         "answered 0", "an HID device", ""},
        {"the keyboard locked", "navigator.keyboard.lock()", false, "refused NotAllowedError",
         "the keyboard locked to it", ""},
        {"the pointer locked", "document.body.requestPointerLock()", false, "refused NotAllowedError",
         "the pointer locked to it", ""},
        {"notifications", "Notification.requestPermission()", false, "answered denied", "leave to show notifications",
         ""},
        {"a passkey at load", "navigator.credentials.get({publicKey: {challenge: new Uint8Array(16)}})", true,
         "refused NotAllowedError", "a passkey or a saved sign-in", ""},
        {"a sign-in to keep on a click",
         "navigator.credentials.store(new PasswordCredential({id: 'pupil', password: 'lantern'}))", false,
         "refused NotAllowedError", "a passkey or a saved sign-in", ""},
        {"a frame sent to another program's address", "0", false, "answered framed",
         "another program to open an address",
         "<script>addEventListener('load', () => { const frame = document.createElement('iframe');"
         " frame.src = 'tel:0123456789'; document.body.append(frame);"
         " setTimeout(() => Echo('answered framed'), 3000); });</script>"},
        {"a location",
         "new Promise((resolve, reject) => navigator.geolocation.getCurrentPosition(resolve, (error) => "
         "reject(new DOMException('', 'Code' + error.code))))",
         false, "refused Code1", "the device's location", ""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::RecordingDiagnostics diagnostics;
        server.route("/asking.html", askingPage(entry.ask, entry.atLoad, entry.more));
        ShownPage shown(*s_loop);
        auto& probe = shown.probe;
        probe.view->loadURL(server.url("/asking.html"));
        ASSERT_TRUE(shown.shownAt(320, 200));
        // The whole page drawn: a busy browser's first pictures may come in parts. (A picker, which waits on the
        // player, would keep its corner.)
        for (const auto& [x, y] : {std::pair{320, 20}, std::pair{600, 60}}) {
            ASSERT_EQ(shown.pictures.until(x, y, pageColour).back(), pageColour) << x << ", " << y;
        }
        if (!entry.atLoad && entry.more.empty()) {
            press(probe, *s_loop, "ask");
        }
        ASSERT_TRUE(waitFor([&] { return !probe.answers.empty() || !probe.errors.empty(); }));
        ASSERT_FALSE(probe.answers.empty()) << probe.errors.front().text();
        EXPECT_EQ(dataOf(probe.answers.front()), entry.outcome);
        EXPECT_TRUE(waitFor([&] { return diagnostics.count("warning", "asked for " + entry.line) > 0; }));
        EXPECT_EQ(
            diagnostics.count("warning", "the page \"" + server.url("/asking.html") + "\" asked for " + entry.line),
            1u);
        // Over the frames a picker would take to come and go.
        for (int frame = 0; frame < 30; ++frame) {
            for (const auto& [x, y] : {std::pair{320, 200}, std::pair{320, 20}, std::pair{600, 60}}) {
                ASSERT_EQ(shown.pictures.frame(x, y), pageColour) << x << ", " << y << " in frame " << frame;
            }
        }
        press(probe, *s_loop, "mark");
        EXPECT_EQ(shown.pictures.until(320, 200, pressedColour).back(), pressedColour);
        EXPECT_TRUE(probe.errors.empty());
    }
}

// A page in another language than the browser's is never offered a translation over its top, which the browser
// would draw once it has read the page.
TEST_F(BrowserSurfacesTest, APageInAnotherLanguageIsOfferedNoTranslation) {
    const std::string text =
        "Une vieille lanterne en fer est pos\u00e9e sur son poteau de bois contre le mur. Sa flamme br\u00fble "
        "encore, et les enfants du village racontent que le gardien la rallume chaque soir avant de descendre "
        "compter les tonneaux. Regardez bien autour de vous : chacun porte une marque diff\u00e9rente.";
    server.route("/french.html",
                 HttpResponse(200,
                              "<!DOCTYPE html><html lang='fr'><head>" + echoScript +
                                  "</head><body style='margin: 0; background: #2a7f3c'><p style='margin: 120px 40px; "
                                  "color: #2a7f3c'>" +
                                  text +
                                  "</p><script>addEventListener('load', () => setTimeout(() => "
                                  "Echo('read'), 3000));</script></body></html>",
                              {{"Content-Type", "text/html; charset=utf-8"}}));
    ShownPage shown(*s_loop);
    shown.probe.view->loadURL(server.url("/french.html"));
    ASSERT_TRUE(shown.shownAt(320, 200));
    ASSERT_TRUE(waitFor([&] { return !shown.probe.answers.empty() || !shown.probe.errors.empty(); }));
    ASSERT_TRUE(shown.probe.errors.empty()) << shown.probe.errors.front().text();
    for (int frame = 0; frame < 30; ++frame) {
        for (const auto& [x, y] : {std::pair{320, 20}, std::pair{200, 20}, std::pair{440, 20}}) {
            ASSERT_EQ(shown.pictures.frame(x, y), pageColour) << x << ", " << y << " in frame " << frame;
        }
    }
}

// A file field's chooser is never drawn: the browser reports it opened, which is told naming the page, and the
// page takes the next click. The file pickers of script are refused at once.
TEST_F(BrowserSurfacesTest, AFileChooserIsNeverDrawnAndTheFilePickersAreRefused) {
    testsupport::RecordingDiagnostics diagnostics;
    server.route("/file.html", askingPage("showOpenFilePicker()", false,
                                          "<input type='file' id='file' style='position: absolute; left: 200px; "
                                          "top: 0; width: 200px; height: 40px'>"));
    ShownPage shown(*s_loop);
    auto& probe = shown.probe;
    probe.view->loadURL(server.url("/file.html"));
    ASSERT_TRUE(shown.shownAt(320, 200));
    press(probe, *s_loop, "file");
    EXPECT_TRUE(waitFor([&] { return diagnostics.count("warning", "asked for a file, which is refused") == 1; }));
    press(probe, *s_loop, "ask");
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    EXPECT_EQ(dataOf(probe.answers.front()).rfind("refused ", 0), 0u) << dataOf(probe.answers.front());
    // The browser may tell of the picker as a chooser too.
    EXPECT_TRUE(waitFor([&] { return diagnostics.count("warning", "asked for a file, which is refused") >= 2; }));
    for (const auto& [x, y] : {std::pair{320, 200}, std::pair{100, 300}, std::pair{600, 360}}) {
        EXPECT_EQ(shown.pictures.frame(x, y), pageColour) << x << ", " << y;
    }
    press(probe, *s_loop, "mark");
    EXPECT_EQ(shown.pictures.until(320, 200, pressedColour).back(), pressedColour);
    EXPECT_TRUE(probe.errors.empty());
}

// What the game honours is granted, unseen and untold: full screen (the page already fills its view) and the
// screen kept awake (the game's window keeps it so). Escape leaves full screen, as a browser's window does, and the
// page does not hear that key.
TEST_F(BrowserSurfacesTest, AnHonestPageIsGrantedFullScreenAndTheScreenKeptAwake) {
    testsupport::RecordingDiagnostics diagnostics;
    server.route("/honest.html", askingPage("document.documentElement.requestFullscreen().then(() => "
                                            "navigator.wakeLock.request('screen')).then((lock) => lock.type)",
                                            false,
                                            "<script>let heard = 0; addEventListener('keydown', () => heard++, "
                                            "true);</script>"));
    ShownPage shown(*s_loop);
    auto& probe = shown.probe;
    probe.view->loadURL(server.url("/honest.html"));
    ASSERT_TRUE(shown.shownAt(320, 200));
    press(probe, *s_loop, "ask");
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    EXPECT_EQ(dataOf(probe.answers.front()), "answered screen");
    EXPECT_EQ(echo(probe, "String(document.fullscreenElement === document.documentElement)"), "true");
    for (const auto& [x, y] : {std::pair{320, 200}, std::pair{320, 20}}) {
        EXPECT_EQ(shown.pictures.frame(x, y), pageColour) << x << ", " << y;
    }
    press(probe, *s_loop, "mark");
    EXPECT_EQ(shown.pictures.until(320, 200, pressedColour).back(), pressedColour);
    for (const bool down : {true, false}) {
        probe.view->backend()->key(*PageKeys::key(ui::Keyboard::ESCAPE, down, 0));
    }
    EXPECT_TRUE(waitFor([&] { return echo(probe, "String(document.fullscreenElement)") == "null"; }));
    EXPECT_EQ(echo(probe, "String(heard)"), "0");
    EXPECT_EQ(diagnostics.count("warning", "which is refused"), 0u);
    EXPECT_TRUE(probe.errors.empty());
}

// A video or a document has no picture in picture, a window of the browser's own that the player would never see
// (a video's page left with a black box): the page is told so and a video's ask is refused at once. The audio's
// controls offer no download, which web views refuse: the first entry of their menu, taken with Enter, is another.
TEST_F(BrowserSurfacesTest, AVideoHasNoPictureInPictureAndMediaControlsOfferNoDownload) {
    testsupport::RecordingDiagnostics diagnostics;
    std::ifstream sound(QUORVENT_TEST_DATA "/audio/tone-440hz-300ms.mp3", std::ios::binary);
    server.route("/tone.mp3",
                 HttpResponse(200, {std::istreambuf_iterator<char>(sound), {}}, {{"Content-Type", "audio/mpeg"}}));
    const std::string video =
        "<canvas id='canvas' width='64' height='48'></canvas>"
        "<video id='video' muted style='position: absolute; left: 200px; top: 0; width: 160px'></video>"
        "<audio id='audio' controls src='/tone.mp3' style='position: absolute; left: 200px; top: 200px; "
        "width: 300px'></audio>"
        "<script>const video = document.getElementById('video'); const canvas = document.getElementById('canvas');"
        "const drawn = canvas.getContext('2d'); setInterval(() => drawn.fillRect(0, 0, 64, 48), 40);"
        "video.srcObject = canvas.captureStream(25); video.play();</script>";
    server.route("/video.html", askingPage("(video.readyState > 0 ? Promise.resolve() : new Promise((resolve) => "
                                           "video.addEventListener('loadedmetadata', resolve))).then(() => "
                                           "video.requestPictureInPicture())",
                                           false, video));
    ShownPage shown(*s_loop);
    auto& probe = shown.probe;
    probe.view->loadURL(server.url("/video.html"));
    ASSERT_TRUE(shown.shownAt(320, 380));
    EXPECT_EQ(echo(probe, "String(document.pictureInPictureEnabled)"), "false");
    EXPECT_EQ(echo(probe, "String('documentPictureInPicture' in window)"), "false");
    const std::size_t asked = probe.answers.size();
    press(probe, *s_loop, "ask");
    ASSERT_TRUE(waitFor([&] { return probe.answers.size() > asked; }));
    EXPECT_EQ(dataOf(probe.answers.back()), "refused NotSupportedError");

    ASSERT_TRUE(
        waitFor([&] { return echo(probe, "String(document.getElementById('audio').readyState > 0)") == "true"; }));
    // The menu's button, at the right end of the controls.
    clickAt(probe, geom::Point(474, 227));
    for (const bool down : {true, false}) {
        probe.view->backend()->key(*PageKeys::key(ui::Keyboard::ENTER, down, 0));
    }
    press(probe, *s_loop, "mark");
    EXPECT_EQ(shown.pictures.until(320, 380, pressedColour).back(), pressedColour);
    roundTrips(*probe.browser(), *s_loop);
    EXPECT_EQ(diagnostics.count("warning", "download"), 0u);
    EXPECT_TRUE(probe.errors.empty());
}

// A title's tooltip, which the browser would draw beside the page where the player never sees it, shows over the
// page below and right of the pointer once it rests on the element, and goes when the player presses.
TEST_F(BrowserSurfacesTest, ATitlesTooltipShowsOverThePageWhereThePointerRestsAndGoesOnAPress) {
    constexpr std::uint32_t tipColour = 0xFFF7F7F7u;
    server.route("/title.html", askingPage("0", false,
                                           "<div title='A hint for the pupil' style='position: absolute; left: 200px; "
                                           "top: 100px; width: 200px; height: 100px'></div>"));
    ShownPage shown(*s_loop);
    auto& probe = shown.probe;
    probe.view->loadURL(server.url("/title.html"));
    ASSERT_TRUE(shown.shownAt(320, 380));
    WebViewBackend::Pointer moved;
    moved.x = 300;
    moved.y = 150;
    probe.view->backend()->pointer(moved);
    // Inside the tooltip's frame, beside its text.
    EXPECT_EQ(shown.pictures.until(314, 172, tipColour).back(), tipColour);
    clickAt(probe, geom::Point(300, 150));
    EXPECT_EQ(shown.pictures.until(314, 172, pageColour).back(), pageColour);
    EXPECT_TRUE(probe.errors.empty());
}

} // namespace
} // namespace platform::web::browsertest
