// Pages in the real browser reach nothing around their checks: sockets, WebRTC, downloads, console and hooks.
#include "platform/web/PageClosing.h"
#include "platform/web/PageGuard.h"
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserGuardTest : public BrowserWebViewTest {};

// A UDP socket on the loopback interface that counts the packets it was sent.
class LoopbackPackets {
public:
    LoopbackPackets() : m_socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (!m_socket.valid() || ::bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot bind on the loopback interface");
        }
        m_port = ntohs(address.sin_port);
    }
    int port() const { return m_port; }
    bool received() const {
        char byte = 0;
        return ::recv(m_socket.get(), &byte, 1, MSG_DONTWAIT) >= 0;
    }

private:
    FileDescriptor m_socket;
    int m_port = 0;
};

// What reaches out without a request the browser could hold back is taken away from pages, their frames and
// their workers: a listener on the loopback interface never hears of a WebSocket handshake, of WebRTC or of a
// connection opened ahead.
TEST_F(BrowserGuardTest, NoSocketOrWebRtcReachesOutFromAPageItsFramesOrWorkers) {
    testsupport::LoopbackListener sockets;
    LoopbackPackets packets;
    const std::string socket = fmt::format("ws://127.0.0.1:{}/", sockets.port());
    const std::string attempts = fmt::format(
        "const tries = [];"
        "const attempt = (where, make) => {{ try {{ make(); tries.push(where + ' made'); }} catch (error) {{ "
        "tries.push(where + ' refused'); }} }};"
        "attempt('page', () => new WebSocket('{0}page'));"
        "const frame = document.body.appendChild(document.createElement('iframe'));"
        "attempt('frame', () => new frame.contentWindow.WebSocket('{0}frame'));"
        "attempt('rtc', () => {{ const connection = new RTCPeerConnection({{iceServers: [{{urls: "
        "'stun:127.0.0.1:{1}'}}, {{urls: 'turn:127.0.0.1:{2}?transport=tcp', username: 'a', credential: 'b'}}]}});"
        "connection.createDataChannel('x'); connection.createOffer().then((offer) => "
        "connection.setLocalDescription(offer)); }});"
        "new Worker(URL.createObjectURL(new Blob([\"try {{ new WebSocket('{0}worker'); }} catch (error) {{}} "
        "fetch('{3}');\"])));"
        "fetch('/done');",
        socket, packets.port(), sockets.port(), server.url("/worker-done"));
    server.route("/page.html", page(fmt::format("<link rel='preconnect' href='http://127.0.0.1:{}'>", sockets.port()) +
                                    "<script>" + attempts + "</script>"));
    server.route("/done", HttpResponse(200, "", {}));
    server.route("/worker-done", HttpResponse(200, "", {}));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    const auto asked = [&](const std::string& target) {
        const auto requests = server.requests();
        return std::any_of(requests.begin(), requests.end(),
                           [&](const auto& request) { return request.target == target; });
    };
    ASSERT_TRUE(waitFor([&] { return asked("/done") && asked("/worker-done"); }));
    EXPECT_EQ(echo(probe, "tries.join(', ')"), "page refused, frame refused, rtc refused");
    // What was tried would have reached them by now.
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(sockets.accept().valid());
    EXPECT_FALSE(packets.received());
}

// A frame of another site, drawn by another process, has the same guard in its own document.
TEST_F(BrowserGuardTest, AFrameOfAnotherProcessMakesNoSocket) {
    testsupport::LoopbackListener sockets;
    const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
    server.route("/page.html", page("<iframe src='http://localhost:" + port + "/frame.html'></iframe>"));
    server.route("/frame.html", page(fmt::format("<script>let tried = 'refused'; try {{ new WebSocket("
                                                 "'ws://127.0.0.1:{}/'); tried = 'made'; }} catch (error) {{}} "
                                                 "fetch('/frame-' + tried);</script>",
                                                 sockets.port())));
    server.route("/frame-made", HttpResponse(200, "", {}));
    server.route("/frame-refused", HttpResponse(200, "", {}));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    std::string tried;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& request : server.requests()) {
            if (request.target.starts_with("/frame-")) {
                tried = request.target;
            }
        }
        return !tried.empty();
    }));
    EXPECT_EQ(tried, "/frame-refused");
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(sockets.accept().valid());
}

// Without the guard script (a page of the browser's own, unchecked), the browser keeps WebRTC off UDP only: a
// TURN server over TCP is reached, while the STUN server and the TURN server over UDP hear nothing.
TEST_F(BrowserGuardTest, TheBrowserKeepsWebRtcOffUdpOnly) {
    testsupport::LoopbackListener sockets;
    LoopbackPackets packets;
    server.route("/rtc.html",
                 page(fmt::format("<script>const connection = new RTCPeerConnection({{iceServers: [{{urls: "
                                  "'stun:127.0.0.1:{0}'}}, {{urls: 'turn:127.0.0.1:{0}?transport=udp', username: 'a', "
                                  "credential: 'b'}}, {{urls: 'turn:127.0.0.1:{1}?transport=tcp', username: 'a', "
                                  "credential: 'b'}}]}}); connection.createDataChannel('x'); "
                                  "connection.createOffer().then((offer) => connection.setLocalDescription(offer));"
                                  "</script>",
                                  packets.port(), sockets.port())));
    std::string context;
    s_browser->send(
        "Target.createBrowserContext", nlohmann::json::object(), {}, nullptr,
        [&](const DevToolsMessage& answer) { context = DevToolsMessage::textOf(answer.result, "browserContextId"); });
    ASSERT_TRUE(waitFor([&] { return !context.empty(); }));
    // A page of the browser's own runs at once; attached to, it is sent to the test's page.
    s_browser->createPage(context, nullptr, [&](const DevToolsMessage& made) {
        s_browser->send("Target.attachToTarget",
                        {{"targetId", DevToolsMessage::textOf(made.result, "targetId")}, {"flatten", true}}, {},
                        nullptr, [&](const DevToolsMessage& attached) {
                            s_browser->send("Page.navigate", {{"url", server.url("/rtc.html")}},
                                            DevToolsMessage::textOf(attached.result, "sessionId"));
                        });
    });
    FileDescriptor turn;
    EXPECT_TRUE(waitFor([&] {
        turn = sockets.accept();
        return turn.valid();
    }));
    // The packets, sent from the start of the gathering, would have come by now.
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(packets.received());
    s_browser->send("Target.disposeBrowserContext", {{"browserContextId", context}});
}

// Pages come from outside: they may not put files into the player's folders.
TEST_F(BrowserGuardTest, DownloadsAreRefusedAndTheFirstTryIsLogged) {
    testsupport::RecordingDiagnostics diagnostics;
    testsupport::TempHome folder;
    testsupport::ScopedEnvironment environment;
    environment.set("HOME", folder.home().string());
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/file.bin", HttpResponse(200, std::string(4096, 'x'),
                                              {{"Content-Type", "application/octet-stream"},
                                               {"Content-Disposition", "attachment; filename=\"file.bin\""}}));
    ownServer.route("/page.html", page("<a id='link' href='file.bin' download>file</a>"));
    ViewProbe probe(loop);
    open(probe, ownServer.url("/page.html"), loop);
    const auto tryDownload = [&] { probe.view->loadURL("javascript:document.getElementById('link').click()"); };
    tryDownload();
    ASSERT_TRUE(waitFor(loop, [&] { return diagnostics.count("warning", "download") > 0; }));
    tryDownload();
    // Its answer comes after the second try has been handled.
    EXPECT_EQ(echo(probe, "'after'", loop), "after");
    EXPECT_EQ(diagnostics.count("warning", "a page tried to download a file, which web views refuse"), 1u);
    EXPECT_EQ(diagnostics.count("warning", "download"), 1u);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.home())) {
        if (entry.path().filename().string().starts_with("file")) {
            written.push_back(entry.path().string());
        }
    }
    EXPECT_TRUE(written.empty()) << written.front();
    EXPECT_TRUE(probe.errors.empty());
}

// What a page writes to its console and the errors it leaves uncaught cross no pipe, not even for a listener
// that takes them, whatever the page's own listeners do or whatever it replaces; its listeners still hear of its
// errors.
TEST_F(BrowserGuardTest, APagesConsoleAndUncaughtErrorsSendNothing) {
    server.route("/page.html", page("<script>let heard = 0;"
                                    "for (const kind of [ErrorEvent, PromiseRejectionEvent]) {"
                                    " kind.prototype.preventDefault = () => {};"
                                    " Object.defineProperty(kind.prototype, 'target', {get() { return null; }}); }"
                                    "globalThis.globalThis = null;"
                                    "addEventListener('error', (event) => {"
                                    " heard++; event.stopImmediatePropagation(); }, true);"
                                    "addEventListener('unhandledrejection', () => heard++);</script>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    EventProbe console("Runtime.consoleAPICalled");
    EventProbe errors("Runtime.exceptionThrown");
    probe.browser()->addListener(&console);
    probe.browser()->addListener(&errors);
    probe.view->loadURL(
        "javascript:console.log('said'); console.error('failed');"
        "setTimeout(() => { throw new Error('thrown'); }, 0);"
        "Promise.reject(new Error('rejected')); reportError(new Error('reported'));"
        "setTimeout(() => setTimeout(() => Echo(String(heard)), 0), 0)");
    EXPECT_TRUE(waitFor([&] { return !probe.answers.empty(); }));
    EXPECT_EQ(echo(probe, "'after'"), "after");
    probe.browser()->removeListener(&console);
    probe.browser()->removeListener(&errors);
    ASSERT_FALSE(probe.answers.empty());
    EXPECT_EQ(dataOf(probe.answers.front()), "3");
    EXPECT_TRUE(console.events.empty()) << console.events.front().params.dump();
    EXPECT_TRUE(errors.events.empty()) << errors.events.front().params.dump();
}

// The hooks through which our scripts report (where the page is going, that it closes itself, that its history
// floods) are out of the page's reach, in the top document and in a fresh frame's alike: a page cannot call them,
// nor flood the pipe with them.
TEST_F(BrowserGuardTest, TheHooksAreOutOfThePagesReach) {
    server.route("/page.html", page("<iframe id='inner'></iframe>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/page.html"));
    for (const std::string_view binding : {PageNavigation::binding, PageClosing::binding, PageGuard::binding}) {
        const std::string name = ecma::jsStringLiteral(binding);
        EXPECT_EQ(echo(probe, "[typeof globalThis[" + name + "], typeof inner.contentWindow[" + name +
                                  "], typeof document.body.appendChild(document.createElement('iframe'))"
                                  ".contentWindow[" +
                                  name + "]].join()"),
                  "undefined,undefined,undefined")
            << binding;
    }
}

} // namespace
} // namespace platform::web::browsertest
