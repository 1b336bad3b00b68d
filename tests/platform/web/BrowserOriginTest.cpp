// Pages of the application folder in the real browser, shown at the application's own origin: they run as a site's
// pages do, and the origin answers from the folder alone.
#include "platform/net/ApplicationOrigin.h"
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserOriginTest : public BrowserWebViewTest {
protected:
    // Writes the text into the application folder's file, making its folders.
    void put(const std::string& relative, const std::string& text) const {
        const auto file = folders.application.home() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A page of the folder whose scripts follow the Echo script.
    void putPage(const std::string& relative, const std::string& head, const std::string& body = "") const {
        put(relative, "<!DOCTYPE html><html><head><meta charset='utf-8'>" + echoScript + head + "</head><body>" + body +
                          "</body></html>");
    }

    // What the promise (JavaScript source) the page is given settles to, as the page reports it.
    static std::string settled(ViewProbe& probe, const std::string& promise, MainLoop& loop = *s_loop) {
        const std::size_t before = probe.answers.size();
        probe.view->loadURL("javascript:(" + promise + ").then(Echo)");
        EXPECT_TRUE(waitFor(loop, [&] { return probe.answers.size() > before; }));
        return probe.answers.size() > before ? dataOf(probe.answers.back()) : std::string("(no answer)");
    }
    // What the page's fetch of `address` (a JavaScript literal) with the options got: its status and text, or
    // "failed".
    static std::string fetched(ViewProbe& probe, const std::string& address, const std::string& options = "{}",
                               MainLoop& loop = *s_loop) {
        return settled(probe,
                       "fetch(" + address + ", " + options +
                           ").then(async (answer) => answer.status + ':' + await answer.text(), () => 'failed')",
                       loop);
    }

    ApplicationFolders folders;
};

// A page as today's tools leave it: module scripts that import one another, a part loaded on demand, its questions
// read with fetch from its folder and a worker of its folder; none of which a file's page may run.
TEST_F(BrowserOriginTest, AModulePageReadsItsFolderAndRunsItsWorker) {
    constexpr int questions = 200;
    putPage("pages/game.html", "<script type='module' src='main.js'></script>");
    put("pages/lib/sum.js", "export const sum = (values) => values.reduce((a, b) => a + b, 0);");
    put("pages/lib/late.js", "export const told = (...parts) => parts.join(' ');");
    put("pages/main.js", fmt::format(R"js(import {{ sum }} from './lib/sum.js';
const {{ told }} = await import('./lib/late.js');
const answers = await Promise.all(Array.from({{length: {}}}, (_, i) =>
  fetch(`questions/q${{i}}.json`).then((answer) => answer.json())));
const values = answers.map((answer) => answer.value);
const worker = new Worker(new URL('worker.js', import.meta.url), {{type: 'module'}});
const doubled = await new Promise((resolve) => {{
  worker.onmessage = (event) => resolve(event.data);
  worker.postMessage(values);
}});
Echo(told(answers.length, sum(values), doubled, location.origin));
)js",
                                     questions));
    put("pages/worker.js",
        "import { sum } from './lib/sum.js';"
        "onmessage = async (event) => {"
        "  const extra = await (await fetch('questions/q0.json')).json();"
        "  postMessage(2 * sum(event.data) + extra.value); };");
    int total = 0;
    for (int index = 0; index < questions; ++index) {
        put(fmt::format("pages/questions/q{}.json", index), fmt::format(R"({{"value": {}}})", index));
        total += index;
    }
    testsupport::RecordingDiagnostics diagnostics;
    ViewProbe probe(*s_loop);
    probe.view->loadURL("pages/game.html?level=2");
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty() || !probe.errors.empty(); }));
    ASSERT_TRUE(probe.errors.empty()) << probe.errors.front().text();
    EXPECT_EQ(dataOf(probe.answers.front()),
              fmt::format("{} {} {} https://application.invalid", questions, total, 2 * total));
    EXPECT_EQ(probe.view->location(), "https://application.invalid/pages/game.html?level=2");
    EXPECT_TRUE(diagnostics.lines.empty()) << diagnostics.lines.front().text;
}

// The origin answers from the application folder alone: a page's relative addresses that climb stop at its root,
// and an address that would lead out of the folder, or is not the origin itself, is refused with a line.
TEST_F(BrowserOriginTest, TheOriginAnswersOnlyFromTheApplicationFolder) {
    auto& [application, elsewhere] = folders;
    putPage("pages/page.html", "");
    put("pages/data.txt", "inside");
    std::filesystem::create_directories(application.home() / "pages" / "sub");
    std::filesystem::create_symlink(application.home() / "pages" / "data.txt", application.home() / "pages" / "in.txt");
    std::filesystem::create_directory_symlink(elsewhere.home(), application.home() / "pages" / "out");
    std::ofstream(elsewhere.home() / "secret.txt") << "secret";
    testsupport::RecordingDiagnostics diagnostics;
    ViewProbe probe(*s_loop);
    open(probe, "pages/page.html");
    const std::string refused = "failed";
    const struct {
        std::string address;
        std::string options;
        std::string got;
        std::string line;
    } cases[] = {
        {"'data.txt'", "{}", "200:inside", ""},
        {"'/pages/data.txt?v=1#top'", "{}", "200:inside", ""},
        {"'in.txt'", "{}", "200:inside", ""},
        {"'../../../../pages/data.txt'", "{}", "200:inside", ""},
        {"'%2e%2e/%2E%2E/.%2e/pages/data.txt'", "{}", "200:inside", ""},
        {"'data.txt'", "{headers: {Range: 'bytes=1-3'}}", "206:nsi", ""},
        {"'data.txt'", "{method: 'POST', body: 'x'}", "405:", ""},
        {"'missing.txt'", "{}", "404:", ""},
        {"'sub/'", "{}", "404:", ""},
        {"'../../etc/hostname'", "{}", "404:", ""},
        {"'out/secret.txt'", "{}", refused,
         "a page asked for \"https://application.invalid/pages/out/secret.txt\", which is refused (leads out of its "
         "folder)"},
        {"'..%2f..%2fsecret.txt'", "{}", refused,
         "a page asked for \"https://application.invalid/pages/..%2f..%2fsecret.txt\", which is refused (an encoded "
         "\"/\" or zero byte in the path)"},
        {"'x%00.txt'", "{}", refused,
         "a page asked for \"https://application.invalid/pages/x%00.txt\", which is refused (an encoded \"/\" or zero "
         "byte in the path)"},
        {"'a%5c..%5c..%5csecret.txt'", "{}", refused,
         "a page asked for \"https://application.invalid/pages/a%5c..%5c..%5csecret.txt\", which is refused "
         "(backslash in path)"},
        {"'https://application.invalid:8443/pages/data.txt'", "{}", refused,
         "a page asked for \"https://application.invalid:8443/pages/data.txt\", which is refused (the application's "
         "files are served at https://application.invalid/ only)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address + " " + c.options);
        EXPECT_EQ(fetched(probe, c.address, c.options), c.got);
        if (!c.line.empty()) {
            EXPECT_EQ(diagnostics.count("warning", c.line), 1u);
        }
    }
    // Nor does a page climb out of the folder.
    probe.view->loadURL("https://application.invalid/pages/out/secret.txt");
    ASSERT_TRUE(waitFor([&] { return !probe.errors.empty(); }));
    EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::addressRefused);
    probe.errors.clear();
    probe.view->loadURL("pages/missing.html");
    ASSERT_TRUE(waitFor([&] { return !probe.errors.empty(); }));
    EXPECT_EQ(probe.errors.front().text(), "the page could not be loaded: net::ERR_HTTP_RESPONSE_CODE_FAILURE");
}

// A WAV file of silence, 16-bit mono at 22050 Hz, `seconds` long.
std::string silence(int seconds) {
    const std::uint32_t rate = 22050;
    const std::uint32_t data = rate * 2 * static_cast<std::uint32_t>(seconds);
    std::string wav = "RIFF";
    const auto add = [&wav](std::uint32_t value, int bytes) {
        for (int at = 0; at < bytes; ++at) {
            wav += static_cast<char>((value >> (8 * at)) & 0xFF);
        }
    };
    add(36 + data, 4);
    wav += "WAVEfmt ";
    add(16, 4);
    add(1, 2);
    add(1, 2);
    add(rate, 4);
    add(rate * 2, 4);
    add(2, 2);
    add(16, 2);
    wav += "data";
    add(data, 4);
    return wav + std::string(data, '\0');
}

// Audio comes in parts as it plays and seeks, and a page may ask for large files at once, whole or in parts: the
// browser reads them from the origin as from a site, whatever their size, and nothing is lost.
TEST_F(BrowserOriginTest, LargeFilesComeWholeOrInParts) {
    putPage("pages/page.html", "", "<audio id='sound' src='sound.wav' preload='auto'></audio>");
    put("pages/sound.wav", silence(80));
    const std::uint64_t large = (std::uint64_t{20} << 20) + 3;
    std::string bytes(large, 'l');
    bytes.replace(large - 3, 3, "END");
    put("pages/large.bin", bytes);
    testsupport::RecordingDiagnostics diagnostics;
    ViewProbe probe(*s_loop);
    open(probe, "pages/page.html");
    EXPECT_EQ(settled(probe,
                      "new Promise((resolve) => { const sound = document.getElementById('sound');"
                      " const seek = () => { sound.addEventListener('seeked', () => resolve("
                      "Math.round(sound.duration) + ' ' + Math.floor(sound.currentTime)), {once: true});"
                      " sound.currentTime = 79.5; };"
                      " sound.readyState > 0 ? seek() : sound.addEventListener('loadedmetadata', seek); })"),
              "80 79");
    EXPECT_EQ(settled(probe,
                      "Promise.all([1, 2, 3, 4].map(() => fetch('large.bin').then((answer) => "
                      "answer.arrayBuffer()).then((bytes) => bytes.byteLength))).then((sizes) => sizes.join())"),
              fmt::format("{0},{0},{0},{0}", large));
    EXPECT_EQ(fetched(probe, "'large.bin'", "{headers: {Range: 'bytes=-3'}}"), "206:END");
    EXPECT_EQ(fetched(probe, "'large.bin'", "{headers: {Range: 'bytes=10485760-10485762'}}"), "206:lll");
    EXPECT_EQ(fetched(probe, "'large.bin'", "{headers: {Range: 'bytes=30000000-'}}"), "416:");
    EXPECT_EQ(diagnostics.count("warning", ""), 0u);
}

// A request whose body makes the browser's message too long to be read (a large file sent) fails, with a line that
// names its page; the message counts against the page, which goes on.
TEST_F(BrowserOriginTest, ARequestTooLongForThePipeFailsNamingItsPage) {
    putPage("pages/page.html", "");
    put("pages/data.txt", "inside");
    testsupport::RecordingDiagnostics diagnostics;
    ViewProbe probe(*s_loop);
    open(probe, "pages/page.html");
    EXPECT_EQ(fetched(probe, "'data.txt'", "{method: 'POST', body: new Uint8Array(3 << 20)}"), "failed");
    EXPECT_EQ(diagnostics.count("warning",
                                "the page \"https://application.invalid/pages/page.html\" sent a request to "
                                "\"https://application.invalid/pages/data.txt\" in a message of "),
              1u);
    EXPECT_EQ(fetched(probe, "'data.txt'"), "200:inside");
}

// The guards hold at the origin as anywhere: no socket from its page, frame or worker; a service worker of the
// origin, which a file's page may not have, runs with the guard and its own requests answered from the folder.
TEST_F(BrowserOriginTest, TheGuardsHoldForThePagesOfTheOriginAndTheirWorkers) {
    testsupport::LoopbackListener sockets;
    const std::string tryTheSocket = fmt::format(
        "let tried = 'refused'; try {{ new WebSocket('ws://127.0.0.1:{}/'); tried = 'made'; }} catch (error) {{}}",
        sockets.port());
    putPage("pages/page.html",
            "<script>" + tryTheSocket +
                "const heard = [tried]; addEventListener('message', (event) => heard.push(event.data));"
                "new Worker('worker.js', {type: 'module'}).onmessage = (event) => heard.push(event.data);</script>",
            "<iframe src='frame.html'></iframe>");
    putPage("pages/frame.html", "<script>" + tryTheSocket + " parent.postMessage(tried, '*');</script>");
    put("pages/worker.js", tryTheSocket + " postMessage(tried);");
    put("pages/data.txt", "inside");
    put("pages/service.js",
        "const socketAtStart = typeof WebSocket;"
        "addEventListener('install', () => skipWaiting());"
        "addEventListener('activate', (event) => event.waitUntil(clients.claim()));"
        "addEventListener('fetch', (event) => {"
        "  const path = new URL(event.request.url).pathname;"
        "  if (path === '/pages/probe') {"
        "    event.respondWith(fetch('data.txt').then((answer) => answer.text())"
        "      .then((text) => new Response(socketAtStart + ' ' + text)));"
        "  }"
        "});");
    ViewProbe probe(*s_loop);
    open(probe, "pages/page.html");
    ASSERT_TRUE(waitFor([&] { return echo(probe, "heard.length") == "3"; }));
    EXPECT_EQ(echo(probe, "heard.join(' ')"), "refused refused refused");
    EXPECT_EQ(settled(probe,
                      "navigator.serviceWorker.register('service.js').then(() => navigator.serviceWorker.ready)"
                      ".then(() => navigator.serviceWorker.controller ? undefined : new Promise((resolve) =>"
                      " navigator.serviceWorker.addEventListener('controllerchange', resolve)))"
                      ".then(() => fetch('probe')).then((answer) => answer.text())"),
              "undefined inside");
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(sockets.accept().valid());
}

// A window a page of the origin opens is offered as its own navigation and shown in the view; what it would download
// is refused.
TEST_F(BrowserOriginTest, AWindowOfTheOriginIsShownInTheViewAndADownloadRefused) {
    testsupport::RecordingDiagnostics diagnostics;
    putPage("pages/page.html", "<style>button { display: block; width: 100px; height: 40px; margin: 20px; }</style>",
            "<button id='open' onclick=\"window.open('next.html?from=page')\">open</button>"
            "<a id='save' href='data.bin' download>save</a>");
    putPage("pages/next.html", "");
    put("pages/data.bin", std::string(4096, 'x'));
    ViewProbe probe(*s_loop);
    open(probe, "pages/page.html");
    probe.view->loadURL("javascript:document.getElementById('save').click()");
    ASSERT_TRUE(waitFor([&] { return diagnostics.count("warning", "download") > 0; }));
    EXPECT_EQ(diagnostics.count("warning", "a page tried to download a file, which web views refuse"), 1u);
    press(probe, *s_loop, "open");
    ASSERT_TRUE(waitFor([&] { return probe.completes == 2 || !probe.errors.empty(); }));
    EXPECT_EQ(probe.departures, std::vector<std::string>{"https://application.invalid/pages/next.html?from=page"});
    EXPECT_EQ(probe.view->location(), "https://application.invalid/pages/next.html?from=page");
}

// What a page keeps of its origin (local storage, IndexedDB) lasts while its view's page is open, across its
// documents, and goes with it: the next opening starts without it.
TEST_F(BrowserOriginTest, WhatAPageKeepsLastsWhileItIsOpen) {
    putPage("pages/page.html", "");
    const std::string kept =
        "Promise.all([localStorage.getItem('kept'), new Promise((resolve) => {"
        " const request = indexedDB.open('store');"
        " request.onupgradeneeded = () => request.result.createObjectStore('things');"
        " request.onsuccess = () => { const read = request.result.transaction('things')"
        ".objectStore('things').get('kept'); read.onsuccess = () => resolve(read.result); }; })])"
        ".then((both) => both.join())";
    const std::string keep =
        "new Promise((resolve) => { localStorage.setItem('kept', 'local');"
        " const request = indexedDB.open('store');"
        " request.onupgradeneeded = () => request.result.createObjectStore('things');"
        " request.onsuccess = () => { const writing = request.result.transaction('things', 'readwrite');"
        " writing.objectStore('things').put('indexed', 'kept');"
        // Stored once its transaction is done, not when the put alone succeeded: a reload would abort it.
        " writing.oncomplete = () => resolve('kept'); }; })";
    for (const char* opening : {"first", "second"}) {
        SCOPED_TRACE(opening);
        ViewProbe probe(*s_loop);
        open(probe, "pages/page.html");
        EXPECT_EQ(settled(probe, kept), ",");
        EXPECT_EQ(settled(probe, keep), "kept");
        const int before = probe.completes;
        probe.view->loadURL("javascript:location.reload()");
        ASSERT_TRUE(waitFor([&] { return probe.completes > before; }));
        EXPECT_EQ(settled(probe, kept), "local,indexed");
    }
}

// Nothing outside answers the origin, and the browser connects to nobody for it, not even ahead of a request or of a
// page it is sent to: a browser that asks a proxy for all it reaches on the network asks it for another site (and for
// the browser's own services), never for the origin.
TEST_F(BrowserOriginTest, TheBrowserConnectsToNobodyForTheOrigin) {
    testsupport::LoopbackListener proxy;
    testsupport::ScopedEnvironment environment;
    environment.set("QUORVENT_TEST_PROXY", fmt::format("http://127.0.0.1:{}", proxy.port()));
    // As a player's proxy is named.
    environment.set("https_proxy", fmt::format("http://127.0.0.1:{}", proxy.port()));
    ScopedBrowserCommand proxiedBrowser(QUORVENT_TEST_DATA "/web/proxied-browser.sh");
    MainLoop loop;
    putPage("pages/page.html",
            "<link rel='preconnect' href='https://application.invalid'>"
            "<link rel='dns-prefetch' href='https://application.invalid'>"
            "<link rel='preconnect' href='https://application.invalid.'>",
            "<img src='picture.png'><iframe src='frame.html'></iframe><a href='next.html'>next</a>");
    putPage("pages/next.html", "");
    putPage("pages/frame.html", "");
    put("pages/data.txt", "inside");
    ViewProbe probe(loop);
    open(probe, "pages/page.html", loop);
    EXPECT_EQ(fetched(probe, "'data.txt'", "{}", loop), "200:inside");
    EXPECT_EQ(fetched(probe, "'https://application.invalid./pages/data.txt'", "{}", loop), "failed");
    open(probe, "pages/next.html", loop);
    probe.view->loadURL("javascript:fetch('https://elsewhere.test/')");
    const std::string elsewhere = "CONNECT elsewhere.test:443 HTTP/1.1";
    const auto asked = proxiedUntil(proxy, loop, elsewhere);
    EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [](const std::string& line) {
        return line.find("application.invalid") != std::string::npos;
    })) << ::testing::PrintToString(asked);
    EXPECT_NE(std::find(asked.begin(), asked.end(), elsewhere), asked.end()) << ::testing::PrintToString(asked);
    probe.view->dispose();
}

// A page of a folder that asks for isolation runs as behind a server that sends the isolation headers: it is
// cross-origin isolated and shares memory with its worker. A page of another folder is not isolated.
TEST_F(BrowserOriginTest, APageOfAFolderAskingForIsolationSharesMemoryWithItsWorker) {
    put("threads/cross-origin-isolated", "");
    putPage("threads/game.html", "<script src='engine/main.js'></script>");
    put("threads/engine/main.js",
        "const cells = new Int32Array(new SharedArrayBuffer(4));"
        "const worker = new Worker('engine/worker.js');"
        "worker.onmessage = () => Echo(crossOriginIsolated + ' ' + Atomics.load(cells, 0));"
        "worker.postMessage(cells);");
    put("threads/engine/worker.js", "onmessage = (event) => { Atomics.store(event.data, 0, 42); postMessage(0); };");
    putPage("plain/page.html", "<script>Echo(crossOriginIsolated + ' ' + typeof SharedArrayBuffer);</script>");
    const struct {
        std::string page;
        std::string told;
    } cases[] = {{"threads/game.html", "true 42"}, {"plain/page.html", "false undefined"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ViewProbe probe(*s_loop);
        probe.view->loadURL(c.page);
        ASSERT_TRUE(waitFor([&] { return !probe.answers.empty() || !probe.errors.empty(); }));
        ASSERT_TRUE(probe.errors.empty()) << probe.errors.front().text();
        EXPECT_EQ(dataOf(probe.answers.front()), c.told);
    }
}

// A page reaches no other service of the machine however it asks (a fetch, a picture, a frame, a worker's fetch, a
// connection made ahead, under any name of the machine): neither a page of the origin nor one of a server on the
// loopback address, which reaches its own server alone.
TEST_F(BrowserOriginTest, APageReachesNoOtherServiceOfTheMachine) {
    testsupport::LoopbackListener other;
    const std::string port = std::to_string(other.port());
    const std::string at = "127.0.0.1:" + port;
    const std::string reaching =
        "<link rel='preconnect' href='http://" + at + "'><link rel='preconnect' href='https://" + at +
        "'><link rel='preconnect' href='http://localhost:" + port + "'><img src='http://" + at +
        "/picture.png'><iframe src='http://" + at +
        "/frame.html'></iframe><script>"
        "const tries = ['http://" +
        at + "/', 'https://" + at + "/', 'http://localhost:" + port + "/', 'http://[::ffff:7f00:1]:" + port +
        "/', 'http://0.0.0.0:" + port +
        "/'];"
        "const worker = new Worker(URL.createObjectURL(new Blob([\"fetch('http://" +
        at +
        "/worker').catch(() => 0).then(() => postMessage(0));\"])));"
        "worker.onmessage = () => Promise.all(tries.map((address) => fetch(address).then(() => 'reached', () => "
        "'failed'))).then((got) => fetch('own').then(() => Echo(got.join(' ')), () => Echo('own failed')));"
        "</script>";
    putPage("pages/reach.html", "", reaching);
    put("pages/own", "");
    server.route("/reach.html", page(reaching));
    server.route("/own", HttpResponse(200, "", {}));
    for (const auto& address : {std::string("pages/reach.html"), server.url("/reach.html")}) {
        SCOPED_TRACE(address);
        ViewProbe probe(*s_loop);
        probe.view->loadURL(address);
        ASSERT_TRUE(waitFor([&] { return !probe.answers.empty() || !probe.errors.empty(); }));
        ASSERT_TRUE(probe.errors.empty()) << probe.errors.front().text();
        EXPECT_EQ(dataOf(probe.answers.front()), "failed failed failed failed failed");
    }
    // What was tried would have reached it by now.
    testsupport::runFrames(*s_loop, 50);
    EXPECT_FALSE(other.accept().valid());
}

} // namespace
} // namespace platform::web::browsertest
