// Pages in the real browser open no window of their own: windows, new pages, the back key and service workers.
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserWindowsTest : public BrowserWebViewTest {};

// The pages the browser holds that a page opened, as windows.
std::size_t openedWindows(Browser& browser, MainLoop& loop) {
    std::optional<std::size_t> windows;
    browser.send("Target.getTargets", nlohmann::json::object(), {}, nullptr, [&](const DevToolsMessage& answer) {
        const auto& targets = DevToolsMessage::memberOf(answer.result, "targetInfos");
        windows = static_cast<std::size_t>(std::count_if(targets.begin(), targets.end(), [](const auto& target) {
            return !DevToolsMessage::textOf(target, "openerId").empty();
        }));
    });
    EXPECT_TRUE(waitFor(loop, [&] { return windows.has_value(); }));
    return windows.value_or(0);
}

// A window a page opens is never shown beside it, nor left running: its address is offered as the page's own
// navigation when it may be followed, and refused with a line otherwise, whether a link or a script opened it.
// The page shown goes on showing its changes.
TEST_F(BrowserWindowsTest, AWindowAPageOpensIsShownInTheViewOrRefusedWithALine) {
    testsupport::RecordingDiagnostics diagnostics;
    ApplicationFolders folders;
    auto& [application, elsewhere] = folders;
    std::ofstream(elsewhere.home() / "outside.html") << "<html><body>outside</body></html>";
    const std::string outside = "file://" + (elsewhere.home() / "outside.html").string();
    std::ofstream(application.home() / "next.html") << "<html><body>next</body></html>";
    std::ofstream(application.home() / "page.html")
        << echoScript
        << "<style>body { margin: 0; background: #123456; } button, a { display: block; width: 100px; height: 40px; "
           "margin: 20px; }</style><button id='script' onclick=\"window.open('"
        << outside
        << "?token=abc')\">open</button><a id='link' href='next.html' target='_blank'>next</a>"
           "<button id='blank' onclick='window.open()'>blank</button>";
    StagePictures pictures(*s_loop, 320, 240);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 320, 240));
    open(probe, "file://" + (application.home() / "page.html").string());
    ASSERT_EQ(pictures.until(300, 200, 0xFF123456u).back(), 0xFF123456u);

    press(probe, *s_loop, "script");
    const std::string refused = fmt::format(
        "a page opened a window at \"{}?token=***\", which is refused (the file lies outside the application folder)",
        outside);
    ASSERT_TRUE(waitFor([&] { return diagnostics.count("warning", refused) == 1; }));
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    probe.view->loadURL("javascript:document.body.style.background = '#aa5500'");
    EXPECT_EQ(pictures.until(300, 200, 0xFFAA5500u).back(), 0xFFAA5500u);
    EXPECT_TRUE(probe.departures.empty());
    EXPECT_TRUE(probe.errors.empty());

    // One that asks for no address goes after a moment, without a word.
    press(probe, *s_loop, "blank");
    ASSERT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 1; }));
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    EXPECT_TRUE(probe.departures.empty());

    press(probe, *s_loop, "link");
    const std::string next = "file://" + (application.home() / "next.html").string();
    ASSERT_TRUE(waitFor([&] { return probe.arrivals.size() == 2 || !probe.errors.empty(); }));
    EXPECT_EQ(probe.departures, std::vector<std::string>{next});
    EXPECT_EQ(probe.arrivals.back(), next);
    EXPECT_EQ(probe.view->location(), next);
    // The window is closed by a message of its own, which may come after the view's arrival.
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    EXPECT_EQ(diagnostics.count("warning", "window"), 1u);
}

// A window refused leaves the page that opened it shown and following its changes, whether it asked for the
// refused address at once, went there from an empty document or came of a modified click: a page left open in
// front would hide the view's page, whose pictures would stop.
TEST_F(BrowserWindowsTest, ARefusedWindowLeavesThePageShown) {
    testsupport::RecordingDiagnostics diagnostics;
    ApplicationFolders folders;
    auto& [application, elsewhere] = folders;
    const std::string outside = "file://" + (elsewhere.home() / "outside.html").string();
    std::ofstream(elsewhere.home() / "outside.html") << "<html><body>outside</body></html>";
    std::ofstream(application.home() / "page.html")
        << echoScript
        << "<style>body { margin: 0; background: #123456; } button { display: block; width: 100px; height: 40px; "
           "margin: 20px; }</style><button id='open' onclick=\"window.open('"
        << outside << "')\">open</button><button id='later' onclick=\"window.open('about:blank').location = '"
        << outside << "'\">later</button><a id='hidden' style='display: none' href='" << outside
        << "'>hidden</a><button id='continue' onclick=\"document.getElementById('hidden').dispatchEvent("
           "new MouseEvent('click', {ctrlKey: true}))\">Continue</button>";
    for (const std::string element : {"open", "later", "continue"}) {
        SCOPED_TRACE(element);
        StagePictures pictures(*s_loop, 320, 240);
        ViewProbe probe(*s_loop);
        probe.view->setStage(&pictures.stage());
        probe.view->setViewPort(geom::Rectangle(0, 0, 320, 240));
        open(probe, "file://" + (application.home() / "page.html").string());
        ASSERT_EQ(pictures.until(300, 200, 0xFF123456u).back(), 0xFF123456u);
        const std::size_t before = diagnostics.count("warning", "which is refused");
        press(probe, *s_loop, element);
        ASSERT_TRUE(waitFor([&] { return diagnostics.count("warning", "which is refused") > before; }));
        probe.view->loadURL("javascript:document.body.style.background = '#aa5500'");
        EXPECT_EQ(pictures.until(300, 200, 0xFFAA5500u).back(), 0xFFAA5500u);
        EXPECT_EQ(echo(probe, "document.visibilityState"), "visible");
    }
}

// A page opened in a new window is shown in the view in place of the page that opened it, which stays in the
// view's history: the page's history.back() and the browser's back key (Alt+Left) return to it.
TEST_F(BrowserWindowsTest, APageOpenedInANewWindowLeadsBackToItsOpener) {
    server.route("/page.html", page("<style>a, button { display: block; width: 100px; height: 40px; margin: 20px; }"
                                    "</style><a id='blank' href='/next.html' target='_blank'>blank</a>"
                                    "<button id='script' onclick=\"window.open('/next.html')\">script</button>"
                                    "<a id='plain' href='/next.html'>plain</a>"));
    server.route("/next.html", page("next"));
    const struct {
        std::string name;
        std::string element;
        int modifiers;
        bool key;
    } cases[] = {
        {"a link's new window, history.back()", "blank", 0, false},
        {"a link's new window, the back key", "blank", 0, true},
        {"a script's new window", "script", 0, true},
        {"a link clicked with Ctrl", "plain", WebViewBackend::control, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ViewProbe probe(*s_loop);
        open(probe, server.url("/page.html"));
        press(probe, *s_loop, entry.element, entry.modifiers);
        const int before = probe.completes;
        ASSERT_TRUE(waitFor([&] { return probe.completes > before; }));
        EXPECT_EQ(probe.view->location(), server.url("/next.html"));
        EXPECT_EQ(probe.departures, std::vector<std::string>{server.url("/next.html")});
        if (entry.key) {
            for (const bool down : {true, false}) {
                probe.view->backend()->key(*PageKeys::key(ui::Keyboard::LEFT, down, WebViewBackend::alt));
            }
        } else {
            probe.view->loadURL("javascript:history.back()");
        }
        EXPECT_TRUE(waitFor([&] { return probe.view->location() == server.url("/page.html"); }));
    }
}

// The back key goes back through the pages the view was given, and no further: on the first of them, before
// which lies only the blank page the browser made the page with, the page stays, its picture and its address. The
// browser is asked where the page stands once it has had every command the key made us send: a step under way
// shows there before it commits.
TEST_F(BrowserWindowsTest, TheBackKeyGoesNoFurtherBackThanTheViewsFirstPage) {
    server.route("/first.html", page("<style>body { background: #123456; }</style>first"));
    server.route("/second.html", page("<style>body { background: #aa5500; }</style>second"));
    StagePictures pictures(*s_loop, 320, 240);
    ViewProbe probe(*s_loop);
    probe.view->setStage(&pictures.stage());
    probe.view->setViewPort(geom::Rectangle(0, 0, 320, 240));
    const auto back = [&] {
        for (const bool down : {true, false}) {
            probe.view->backend()->key(*PageKeys::key(ui::Keyboard::LEFT, down, WebViewBackend::alt));
        }
    };
    const auto backStays = [&] {
        const auto arrivals = probe.arrivals;
        back();
        roundTrips(*probe.browser(), *s_loop);
        const auto history =
            historyUpTo(*probe.browser(), *s_loop, targetAt(*probe.browser(), *s_loop, server.url("/")));
        ASSERT_FALSE(history.empty());
        EXPECT_EQ(history.back(), server.url("/first.html"));
        EXPECT_EQ(echo(probe, "location.href"), server.url("/first.html"));
        EXPECT_EQ(pictures.frame(300, 200), 0xFF123456u);
        EXPECT_EQ(probe.view->location(), server.url("/first.html"));
        EXPECT_EQ(probe.arrivals, arrivals);
        EXPECT_TRUE(probe.errors.empty());
    };
    open(probe, server.url("/first.html"));
    ASSERT_EQ(pictures.until(300, 200, 0xFF123456u).back(), 0xFF123456u);
    backStays();
    open(probe, server.url("/second.html"));
    ASSERT_EQ(pictures.until(300, 200, 0xFFAA5500u).back(), 0xFFAA5500u);
    back();
    ASSERT_TRUE(waitFor([&] { return probe.view->location() == server.url("/first.html"); }));
    EXPECT_EQ(pictures.until(300, 200, 0xFF123456u).back(), 0xFF123456u);
    backStays();
}

// The pages beside the view's own in its browser context: those its page opened and the browser holds.
std::size_t pagesBeside(ViewProbe& probe, MainLoop& loop) {
    std::optional<std::size_t> pages;
    const std::string location = probe.view->location();
    probe.browser()->send(
        "Target.getTargets", nlohmann::json::object(), {}, nullptr, [&](const DevToolsMessage& answer) {
            const auto& targets = DevToolsMessage::memberOf(answer.result, "targetInfos");
            const auto own = std::find_if(targets.begin(), targets.end(), [&](const auto& target) {
                return DevToolsMessage::textOf(target, "url") == location;
            });
            const std::string context = own == targets.end() ? "" : DevToolsMessage::textOf(*own, "browserContextId");
            pages = static_cast<std::size_t>(
                        std::count_if(targets.begin(), targets.end(),
                                      [&](const auto& target) {
                                          return DevToolsMessage::textOf(target, "type") == "page" &&
                                                 DevToolsMessage::textOf(target, "browserContextId") == context;
                                      })) -
                    1;
        });
    EXPECT_TRUE(waitFor(loop, [&] { return pages.has_value(); }));
    return pages.value_or(0);
}

// A click with a modifier key held opens its address in a page of its own, which the browser makes without an
// opener; so does a form sent that way, and a modified click the page's script makes up inside the player's plain
// one. Each is a window of the page like any other: its address is refused with a line, and nothing of it runs.
TEST_F(BrowserWindowsTest, AModifiedClickOpensNoPageThatIsNotChecked) {
    ApplicationFolders folders;
    auto& [application, elsewhere] = folders;
    server.route("/leaked", HttpResponse(200, "", {}));
    std::ofstream(elsewhere.home() / "outside.html")
        << "<html><body><script>fetch('" << server.url("/leaked") << "', {mode: 'no-cors'}); new Image().src = '"
        << server.url("/leaked") << "';</script></body></html>";
    const std::string outside = "file://" + (elsewhere.home() / "outside.html").string();
    std::ofstream(application.home() / "page.html")
        << "<style>a, button { display: block; width: 100px; height: 40px; margin: 20px; }</style>"
           "<a id='link' href='"
        << outside << "?token=abc'>outside</a><a id='hidden' style='display: none' href='" << outside
        << "?token=abc'>hidden</a><button id='continue' onclick=\"document.getElementById('hidden').dispatchEvent("
           "new MouseEvent('click', {ctrlKey: true}))\">Continue</button><form action='"
        << outside << "'><input type='hidden' name='token' value='abc'><button id='send'>send</button></form>";
    const std::string page = "file://" + (application.home() / "page.html").string();
    const std::string refused = fmt::format(
        "a page opened a window at \"{}?token=***\", which is refused (the file lies outside the application folder)",
        outside);
    const struct {
        std::string name;
        std::string element;
        int modifiers;
    } cases[] = {
        {"Ctrl", "link", WebViewBackend::control},
        {"Shift", "link", WebViewBackend::shift},
        {"Ctrl+Shift", "link", WebViewBackend::control | WebViewBackend::shift},
        {"a script's", "continue", 0},
        {"a form's", "send", WebViewBackend::control},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::RecordingDiagnostics diagnostics;
        ViewProbe probe(*s_loop);
        open(probe, page);
        press(probe, *s_loop, entry.element, entry.modifiers);
        EXPECT_TRUE(waitFor([&] { return diagnostics.count("warning", refused) == 1; }));
        EXPECT_TRUE(waitFor([&] { return pagesBeside(probe, *s_loop) == 0; }));
        EXPECT_EQ(probe.view->location(), page);
        EXPECT_TRUE(probe.departures.empty());
    }
    // What ran would have asked by now.
    testsupport::runFrames(*s_loop, 50);
    const auto requests = server.requests();
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(),
                             [](const auto& request) { return request.target == "/leaked"; }));
}

// The requests of a frame drawn by another process, of a shared worker and of a service worker are held by
// the browser for the check, as the page's own are.
TEST_F(BrowserWindowsTest, TheRequestsOfFramesInOtherProcessesAndOfWorkersAreHeldForTheCheck) {
    const std::string script = "text/javascript";
    server.route("/page.html", page(fmt::format("<iframe src='http://localhost:{}/frame.html'></iframe><script>"
                                                "new SharedWorker('shared.js'); "
                                                "navigator.serviceWorker.register('service.js');</script>",
                                                server.url("").substr(server.url("").rfind(':') + 1))));
    server.route("/frame.html", page("<img src='/from-frame.png'>"));
    server.route("/shared.js", HttpResponse(200, "fetch('/from-shared');", {{"Content-Type", script}}));
    server.route("/service.js", HttpResponse(200, "fetch('/from-service');", {{"Content-Type", script}}));
    EventProbe held{std::string(PageRequests::pausedEvent)};
    ViewProbe probe(*s_loop);
    probe.view->loadURL(server.url("/page.html"));
    // Heard from its start: the page's first requests come well after.
    ASSERT_TRUE(waitFor([&] { return probe.browser() != nullptr; }));
    const auto browser = probe.browser();
    browser->addListener(&held);
    const std::vector<std::string> wanted = {"/from-frame.png", "/from-service", "/from-shared"};
    const auto heldPaths = [&] {
        std::vector<std::string> paths;
        for (const auto& event : held.events) {
            const std::string url = DevToolsMessage::textOf(DevToolsMessage::memberOf(event.params, "request"), "url");
            const auto path = url.substr(std::min(url.size(), url.find('/', url.find("//") + 2)));
            if (std::find(wanted.begin(), wanted.end(), path) != wanted.end() &&
                std::find(paths.begin(), paths.end(), path) == paths.end()) {
                paths.push_back(path);
            }
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    const bool all = waitFor([&] { return heldPaths() == wanted; });
    browser->removeListener(&held);
    EXPECT_TRUE(all) << ::testing::PrintToString(heldPaths());
    // Each session's own: none of these came through the page's.
    std::set<std::string> sessions;
    for (const auto& event : held.events) {
        sessions.insert(event.sessionId);
    }
    EXPECT_GE(sessions.size(), 3u);
    probe.view->dispose();
}

// Whether the server was asked for the target.
bool askedFor(const LoopbackHttpServer& server, const std::string& target) {
    const auto requests = server.requests();
    return std::any_of(requests.begin(), requests.end(), [&](const auto& request) { return request.target == target; });
}

// A service worker of the page's own site that serves /served.html itself, whose document reports where it ran,
// and answers /probe with what its global held as its script started.
const std::string serviceWorkerScript =
    "const socketAtStart = typeof WebSocket;"
    "addEventListener('install', () => skipWaiting());"
    "addEventListener('activate', (event) => event.waitUntil(clients.claim()));"
    "addEventListener('fetch', (event) => {"
    "  const path = new URL(event.request.url).pathname;"
    "  if (path === '/served.html') {"
    "    event.respondWith(new Response(\"<script>fetch(window.opener ? '/ran-in-window' : '/ran-in-view');</script>\","
    "                                   {headers: {'Content-Type': 'text/html'}}));"
    "  } else if (path === '/probe') {"
    "    event.respondWith(new Response(socketAtStart));"
    "  }"
    "});";

// The page registers the service worker and reports once it is controlled by it.
void serveWithWorker(LoopbackHttpServer& server) {
    server.route("/service.js", HttpResponse(200, serviceWorkerScript, {{"Content-Type", "text/javascript"}}));
    server.route("/ran-in-window", HttpResponse(200, "", {}));
    server.route("/ran-in-view", HttpResponse(200, "", {}));
    server.route("/page.html",
                 page("<style>button { display: block; width: 100px; height: 40px; margin: 20px; }</style>"
                      "<button id='open' onclick=\"window.open('/served.html')\">open</button><script>"
                      "const controlled = () => navigator.serviceWorker.controller ? undefined : new Promise("
                      "(resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));"
                      "navigator.serviceWorker.register('service.js').then(() => navigator.serviceWorker.ready)"
                      ".then(controlled).then(() => Echo('controlled'));</script>"));
}

// A window whose first document a service worker serves, which the browser's check of requests never sees, runs
// nothing: its address goes to the view as any window's, and the view shows it.
TEST_F(BrowserWindowsTest, AWindowAServiceWorkerServesRunsNothingAndItsAddressGoesToTheView) {
    serveWithWorker(server);
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    ASSERT_EQ(dataOf(probe.answers.front()), "controlled");
    press(probe, *s_loop, "open");
    ASSERT_TRUE(waitFor([&] { return probe.completes == 2 || !probe.errors.empty(); }));
    EXPECT_EQ(probe.departures, std::vector<std::string>{server.url("/served.html")});
    EXPECT_EQ(probe.view->location(), server.url("/served.html"));
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    EXPECT_FALSE(askedFor(server, "/ran-in-window"));
}

// A session of the test's own on the page target of the view, for what only a page's session can ask.
std::string attachToViewsPage(ViewProbe& probe, MainLoop& loop) {
    std::string targetId;
    const std::string location = probe.view->location();
    probe.browser()->send("Target.getTargets", nlohmann::json::object(), {}, nullptr,
                          [&](const DevToolsMessage& answer) {
                              for (const auto& target : DevToolsMessage::memberOf(answer.result, "targetInfos")) {
                                  if (DevToolsMessage::textOf(target, "type") == "page" &&
                                      DevToolsMessage::textOf(target, "url") == location) {
                                      targetId = DevToolsMessage::textOf(target, "targetId");
                                  }
                              }
                              targetId += "|";
                          });
    EXPECT_TRUE(waitFor(loop, [&] { return !targetId.empty(); }));
    targetId.pop_back();
    std::string session;
    probe.browser()->send(
        "Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, {}, nullptr,
        [&](const DevToolsMessage& answer) { session = DevToolsMessage::textOf(answer.result, "sessionId") + "|"; });
    EXPECT_TRUE(waitFor(loop, [&] { return !session.empty(); }));
    session.pop_back();
    return session;
}

// A service worker stopped runs again in the session it had, without a new attach: its new global gets the guard
// before its script runs, and it answers.
TEST_F(BrowserWindowsTest, AServiceWorkerRunningAgainHasTheGuardBeforeItsScript) {
    serveWithWorker(server);
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    const std::string session = attachToViewsPage(probe, *s_loop);
    ASSERT_FALSE(session.empty());
    const std::string ask = "javascript:fetch('/probe').then((answer) => answer.text()).then(Echo)";
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "restarted" : "first run");
        if (stopped) {
            bool done = false;
            probe.browser()->send("ServiceWorker.enable", nlohmann::json::object(), session);
            probe.browser()->send("ServiceWorker.stopAllWorkers", nlohmann::json::object(), session, nullptr,
                                  [&](const DevToolsMessage&) { done = true; });
            ASSERT_TRUE(waitFor([&] { return done; }));
        }
        const std::size_t before = probe.answers.size();
        probe.view->loadURL(ask);
        ASSERT_TRUE(waitFor([&] { return probe.answers.size() > before; }));
        EXPECT_EQ(dataOf(probe.answers.back()), "undefined");
    }
    probe.browser()->send("Target.detachFromTarget", {{"sessionId", session}});
}

// A window's own frames of other processes and workers run with their checks while the window does, as the page's
// would, and go with it; none is left waiting.
TEST_F(BrowserWindowsTest, AWindowsOwnFramesAndWorkersRunWithTheirChecksAndGoWithIt) {
    testsupport::ScopedVirtualClock clock(0);
    testsupport::LoopbackListener sockets;
    const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
    const std::string tryTheSocket = fmt::format(
        "let tried = 'refused'; try {{ new WebSocket('ws://127.0.0.1:{}/'); tried = 'made'; }} catch (error) {{}}",
        sockets.port());
    server.route("/page.html",
                 page("<style>button { display: block; width: 100px; height: 40px; margin: 20px; }</style>"
                      "<button id='open' onclick=\"window.child = window.open(); child.document.write("
                      "'<iframe src=http://localhost:" +
                      port +
                      "/frame.html></iframe>');\">open</button>"
                      "<button id='work' onclick=\"new child.Worker('/worker.js');\">work</button>"));
    server.route("/frame.html", page("<script>" + tryTheSocket + " fetch('/frame-' + tried);</script>"));
    server.route("/worker.js", HttpResponse(200, tryTheSocket + " fetch('/worker-' + tried);",
                                            {{"Content-Type", "text/javascript"}}));
    for (const std::string target : {"/frame-refused", "/frame-made", "/worker-refused", "/worker-made"}) {
        server.route(target, HttpResponse(200, "", {}));
    }
    EventProbe held{std::string(PageRequests::pausedEvent)};
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    const auto browser = probe.browser();
    browser->addListener(&held);
    press(probe, *s_loop, "open");
    // The window's checks are in place once its frame has asked: the worker is made in the window from then on.
    const bool frame = waitFor([&] { return askedFor(server, "/frame-refused"); });
    EXPECT_TRUE(frame);
    press(probe, *s_loop, "work");
    const bool worker = waitFor([&] { return askedFor(server, "/worker-refused"); });
    browser->removeListener(&held);
    EXPECT_TRUE(worker) << "requests held: " << held.events.size() << ", the view's errors: " << probe.errors.size()
                        << (probe.errors.empty() ? "" : " (" + probe.errors.front().text() + ")");
    EXPECT_FALSE(askedFor(server, "/frame-made"));
    EXPECT_FALSE(askedFor(server, "/worker-made"));
    // The frame's requests were held for the check.
    EXPECT_TRUE(std::any_of(held.events.begin(), held.events.end(), [&](const DevToolsMessage& event) {
        return DevToolsMessage::textOf(DevToolsMessage::memberOf(event.params, "request"), "url") ==
               fmt::format("http://localhost:{}/frame-refused", port);
    }));
    EXPECT_EQ(openedWindows(*probe.browser(), *s_loop), 1u);
    clock->advance(PageTargets::windowGraceMs);
    EXPECT_TRUE(waitFor([&] { return openedWindows(*probe.browser(), *s_loop) == 0; }));
    EXPECT_TRUE(probe.departures.empty());
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(sockets.accept().valid());
}

} // namespace
} // namespace platform::web::browsertest
