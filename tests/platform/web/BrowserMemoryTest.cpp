// Pages in the real browser that hold more memory than a page may are closed alone.
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace platform::web::browsertest {
namespace {

// A page that makes its browser hold more than a page may, by any road, is closed alone with its line; the
// tracker's page and another page beside it stay open.
class BrowserMemoryTest : public BrowserWebViewTest {
protected:
    struct Case {
        std::string name;
        std::string script;
        bool closed = true;
    };

    // Each step holds 32 MiB more, written so that it takes memory, of bytes that do not compress (the browser
    // compresses what a page stores).
    static inline const std::string chunk =
        "let seed = 1; const chunk = () => { const words = new Uint32Array(8 << 20);"
        " for (let i = 0; i < words.length; ++i) { seed ^= seed << 13; seed ^= seed >>> 17;"
        " seed ^= seed << 5; words[i] = seed; } Echo('step'); return words; };";
    static inline const std::string canvases =
        "const kept = []; const more = (count) => { for (let i = 0; i < count; ++i) {"
        " const canvas = document.createElement('canvas'); canvas.width = canvas.height = 2896;"
        " const drawn = canvas.getContext('2d'); drawn.fillStyle = '#' + (i % 9) + '84';"
        " drawn.fillRect(0, 0, 2896, 2896); drawn.getImageData(0, 0, 1, 1);"
        " kept.push(canvas); } Echo('step'); };";

    // Each case's page beside the two others, which stay open whatever it does.
    void holdBesideOthers(const std::vector<Case>& cases) {
        ScopedMemoryLimit limit(std::size_t{640} << 20);
        server.route("/other.html", page("other"));
        server.route("/tracker.html", page("tracker"));
        ViewProbe other(*s_loop);
        open(other, server.url("/other.html"));
        ViewProbe tracker(*s_loop);
        open(tracker, server.url("/tracker.html"));
        for (const auto& entry : cases) {
            SCOPED_TRACE(entry.name);
            testsupport::RecordingDiagnostics diagnostics;
            server.route("/holding.html",
                         page("<script>addEventListener('load', () => {" + entry.script + "});</script>"));
            ViewProbe holding(*s_loop);
            holding.view->loadURL(server.url("/holding.html#token=abc"));
            ASSERT_TRUE(waitWhileItHolds(holding, [&] {
                return !holding.errors.empty() || !other.errors.empty() || !tracker.errors.empty() ||
                       (!entry.closed && std::ranges::count_if(holding.answers, [](const std::string& answer) {
                                             return answer.find("open") != std::string::npos;
                                         }) >= 10);
            }));
            const bool closed = !holding.errors.empty();
            ASSERT_EQ(closed, entry.closed)
                << (closed ? holding.errors.front().text() : std::string("the page is open"));
            if (closed) {
                EXPECT_EQ(holding.errors.front().errorID(), WebViewClient::pageLost);
                EXPECT_EQ(holding.errors.front().text(), "the page held too much memory");
                EXPECT_EQ(
                    diagnostics.count("warning", fmt::format("the page \"{}\" held more than 640 MiB of memory and "
                                                             "was closed",
                                                             server.url("/holding.html#token=***"))),
                    1u);
            }
            EXPECT_EQ(echo(tracker, "'tracker'"), "tracker");
            EXPECT_EQ(echo(other, "'other'"), "other");
            ASSERT_TRUE(other.errors.empty()) << other.errors.front().text();
            ASSERT_TRUE(tracker.errors.empty()) << tracker.errors.front().text();
        }
    }

private:
    // The page tells each step it holds more; a busy machine slows the steps down, so the wait lasts while they
    // come.
    static bool waitWhileItHolds(const ViewProbe& holding, const std::function<bool()>& done) {
        for (std::size_t steps = holding.answers.size();; steps = holding.answers.size()) {
            if (!waitFor([&] { return done() || holding.answers.size() > steps; })) {
                return false;
            }
            if (done()) {
                return true;
            }
        }
    }
};

TEST_F(BrowserMemoryTest, APageWhoseScriptsHoldTooMuchIsClosed) {
    holdBesideOthers({
        {"buffers held by its script", chunk + "const kept = []; setInterval(() => kept.push(chunk()), 50);"},
        {"blobs of buffers let go at once",
         chunk + "const kept = []; setInterval(() => kept.push(new Blob([chunk()])), 50);"},
        {"canvases", canvases + "setInterval(() => more(1), 50);"},
    });
}

// Storage is kept in memory, as a page's is.
TEST_F(BrowserMemoryTest, APageThatStoresTooMuchIsClosed) {
    holdBesideOthers({
        {"cache storage", chunk + "caches.open('held').then(async (cache) => { for (let i = 0;; ++i)"
                                  " await cache.put('/entry' + i, new Response(chunk())); });"},
        {"IndexedDB", chunk + "const asked = indexedDB.open('held'); asked.onupgradeneeded = () => "
                              "asked.result.createObjectStore('entries');"
                              "asked.onsuccess = () => { let i = 0; const put = () => { const done = asked.result"
                              ".transaction('entries', 'readwrite'); done.objectStore('entries').put(chunk(), i++);"
                              " done.oncomplete = put; }; put(); };"},
        {"the private file system",
         chunk + "navigator.storage.getDirectory().then(async (root) => { for (let i = 0;; ++i) {"
                 " const writable = await (await root.getFileHandle('entry' + i, {create: true})).createWritable();"
                 " await writable.write(chunk()); await writable.close(); } });"},
    });
}

TEST_F(BrowserMemoryTest, APageThatHoldsMuchButLessStaysOpen) {
    holdBesideOthers({{"much, but less",
                       canvases + chunk +
                           "more(3); const blob = new Blob([chunk(), chunk()]);"
                           "setInterval(() => Echo('open'), 300);",
                       false}});
}

} // namespace
} // namespace platform::web::browsertest
