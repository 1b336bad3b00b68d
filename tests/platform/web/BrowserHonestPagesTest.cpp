// Ordinary pages in the real browser, however much they ask of it, are never taken for a flood.
#include "support/BrowserViews.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserHonestPagesTest : public BrowserWebViewTest {};

// The pages of a teacher's folder, each doing what an honest page of its kind does at its busiest, and telling once
// it has done it (a long one telling its steps on the way).
struct HonestPage {
    std::string name;
    std::string file;
    std::string body;
    std::string told;
};

std::vector<HonestPage> honestPages() {
    return {
        {"a gallery of 800 pictures of its own folder", "gallery.html",
         "<script>let loaded = 0, settled = 0;"
         "for (let i = 0; i < 800; ++i) { const image = document.createElement('img');"
         " const settle = () => { if (++settled === 800) Echo(loaded + ' of 800');"
         " else if (settled % 100 === 0) Echo(settled + ' settled'); };"
         " image.onload = () => { ++loaded; settle(); }; image.onerror = settle;"
         " image.src = 'pictures/' + i + '.jpg'; document.body.append(image); }</script>",
         "800 of 800"},
        {"a canvas game drawing every frame", "game.html",
         "<canvas id='c' width='320' height='240'></canvas><script>const context = c.getContext('2d');"
         "let frames = 0; const draw = () => { context.fillStyle = frames % 2 ? '#204080' : '#c04020';"
         " context.fillRect((frames * 4) % 320, 0, 40, 240); if (++frames === 300) Echo('300 frames');"
         " requestAnimationFrame(draw); }; requestAnimationFrame(draw);</script>",
         "300 frames"},
        {"60 frames of its own folder", "frames.html",
         "<script>let loaded = 0; for (let i = 0; i < 60; ++i) { const frame = document.createElement('iframe');"
         " frame.onload = () => { if (++loaded === 60) Echo('60 frames'); };"
         " frame.src = 'framed.html?' + i; document.body.append(frame); }</script>",
         "60 frames"},
        {"a quiz keeping its steps in the address", "quiz.html",
         "<script>let step = 0; addEventListener('popstate', () => Echo('back to ' + location.search));"
         "const next = () => { history.pushState({step: ++step}, '', '?step=' + step);"
         " if (step < 30) setTimeout(next, 10); else history.back(); };"
         "addEventListener('load', next);</script>",
         "back to ?step=29"},
        {"a router that wraps the history functions", "router.html",
         "<script>'use strict'; let calls = 0; const push = history.pushState;"
         "history.pushState = function (...args) { ++calls; return push.apply(this, args); };"
         "const replace = History.prototype.replaceState;"
         "History.prototype.replaceState = function (...args) { ++calls; return replace.apply(this, args); };"
         "for (const route of ['/lesson', '/lesson/1', '/lesson/2']) history.pushState(null, '', '#' + route);"
         "History.prototype.pushState.call(history, null, '', '?step=2'); const stepped = location.search;"
         "history.replaceState(null, '', '#/done');"
         "Echo(calls + ' ' + stepped + ' ' + location.hash);</script>",
         "4 ?step=2 #/done"},
    };
}

// Each honest kind at once, beside a page that keeps two of the machine's processors busy and beside the tracker's
// page: each does all it set out to do, stays open, and answers after it.
TEST_F(BrowserHonestPagesTest, HonestPagesRunUntouchedBesideOtherLoad) {
    ApplicationFolders folders;
    const auto& home = folders.application.home();
    std::filesystem::create_directories(home / "pictures");
    const auto picture = testsupport::jpegFile(16, 16, [](int x, int y) { return (x * 16 + y) * 0x010203u; });
    for (int index = 0; index < 800; ++index) {
        std::ofstream(home / "pictures" / (std::to_string(index) + ".jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    }
    std::ofstream(home / "framed.html") << "<img src='pictures/1.jpg'><p>framed</p>";
    std::ofstream(home / "busy.html") << echoScript
                                      << "<script>const source = URL.createObjectURL(new Blob(['for (;;) {}']));"
                                         "new Worker(source); new Worker(source);</script>";
    std::ofstream(home / "tracker.html") << echoScript << "tracker";
    const auto address = [&](const std::string& file) { return "file://" + (home / file).string(); };
    ViewProbe busy(*s_loop);
    open(busy, address("busy.html"));
    ViewProbe tracker(*s_loop);
    open(tracker, address("tracker.html"));
    StagePictures pictures(*s_loop, 320, 240);
    std::vector<std::unique_ptr<ViewProbe>> probes;
    const auto pages = honestPages();
    for (const auto& honest : pages) {
        std::ofstream(home / honest.file)
            << "<!DOCTYPE html><html><head>" << echoScript << "</head><body>" << honest.body << "</body></html>";
        probes.push_back(std::make_unique<ViewProbe>(*s_loop));
        probes.back()->view->loadURL(address(honest.file));
    }
    // The game's own page is shown, as a game's would be.
    probes[1]->view->setStage(&pictures.stage());
    probes[1]->view->setViewPort(geom::Rectangle(0, 0, 320, 240));
    for (std::size_t index = 0; index < pages.size(); ++index) {
        SCOPED_TRACE(pages[index].name);
        ViewProbe& probe = *probes[index];
        // A guard of its own for each, from its last step: all load at once, and a busy machine slows them all.
        const auto told = [&] { return !probe.answers.empty() && dataOf(probe.answers.back()) == pages[index].told; };
        std::size_t steps = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!told() && probe.errors.empty() && std::chrono::steady_clock::now() < deadline) {
            pictures.frame(0, 0);
            if (probe.answers.size() > steps) {
                steps = probe.answers.size();
                deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            }
        }
        ASSERT_TRUE(probe.errors.empty()) << probe.errors.front().text();
        ASSERT_FALSE(probe.answers.empty()) << "no word within 60 s";
        EXPECT_EQ(dataOf(probe.answers.back()), pages[index].told);
    }
    for (std::size_t index = 0; index < pages.size(); ++index) {
        SCOPED_TRACE(pages[index].name);
        EXPECT_EQ(echo(*probes[index], "'still here'"), "still here");
        EXPECT_TRUE(probes[index]->errors.empty()) << probes[index]->errors.front().text();
    }
    EXPECT_EQ(echo(tracker, "'tracker'"), "tracker");
    EXPECT_TRUE(tracker.errors.empty() && busy.errors.empty());
}

// A search box that mirrors its query in the address as each key is typed keeps every change of a quick burst: the
// player's keys, all sent at once.
TEST_F(BrowserHonestPagesTest, ASearchBoxMirroringEachKeyKeepsTheWholeQuery) {
    server.route("/search.html", page("<input id='box' autofocus><script>box.addEventListener('input', () => {"
                                      " history.replaceState(null, '', '?q=' + encodeURIComponent(box.value));"
                                      " if (box.value.length === 60) Echo(location.search); });</script>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/search.html"));
    const std::string query = "how many barrels stand in the cellar of the caretakers house";
    ASSERT_EQ(query.size(), 60u);
    // Typed once the page has drawn, as a player sees it first: the browser drops keys given before.
    probe.view->loadURL(
        "javascript:requestAnimationFrame(() => requestAnimationFrame(() => "
        "Echo((box.focus(), document.activeElement.id))))");
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty() || !probe.errors.empty(); }));
    EXPECT_EQ(dataOf(probe.answers.front()), "box");
    probe.view->backend()->key(PageKeys::characters(query, 0));
    ASSERT_TRUE(waitFor([&] { return probe.answers.size() > 1 || !probe.errors.empty(); }))
        << "the box holds " << echo(probe, "JSON.stringify(box.value)");
    ASSERT_TRUE(probe.errors.empty()) << probe.errors.front().text();
    EXPECT_EQ(dataOf(probe.answers.back()), "?q=" + ecma::encodeURIComponent(query).value_or(""));
}

} // namespace
} // namespace platform::web::browsertest
