// A page's history in the real browser: its changes share one allowance, and its own steps back never leave the
// view's first page for the blank one the browser made the page with.
#include "platform/web/PageGuard.h"
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

namespace platform::web::browsertest {
namespace {

class BrowserHistoryTest : public BrowserWebViewTest {};

// A page of the browser's own with nothing but the guard on its documents, so that what the guard lets through is
// seen whole, with no budget to close the page first.
class GuardedPage {
public:
    GuardedPage(Browser& browser, MainLoop& loop) : m_browser(browser), m_loop(loop) {
        m_context = answer("Target.createBrowserContext", nlohmann::json::object(), {}, "browserContextId");
        std::optional<std::string> target;
        m_browser.createPage(m_context, this, [&](const DevToolsMessage& made) {
            target = DevToolsMessage::textOf(made.result, "targetId");
        });
        EXPECT_TRUE(waitFor(m_loop, [&] { return target.has_value(); }));
        m_session =
            answer("Target.attachToTarget", {{"targetId", target.value_or("")}, {"flatten", true}}, {}, "sessionId");
        answer("Page.enable", nlohmann::json::object(), m_session, "");
        answer("Page.addScriptToEvaluateOnNewDocument", {{"source", PageGuard::script()}}, m_session, "");
    }
    ~GuardedPage() {
        m_browser.forget(this);
        m_browser.send("Target.disposeBrowserContext", {{"browserContextId", m_context}});
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    void load(const std::string& url) { answer("Page.navigate", {{"url", url}}, m_session, ""); }
    // The value of the expression, a promise awaited, as JSON text.
    std::string evaluate(const std::string& expression) {
        std::optional<std::string> value;
        m_browser.send(
            "Runtime.evaluate", {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}},
            m_session, this, [&](const DevToolsMessage& answer) {
                value = DevToolsMessage::memberOf(DevToolsMessage::memberOf(answer.result, "result"), "value").dump();
            });
        EXPECT_TRUE(waitFor(m_loop, [&] { return value.has_value(); }));
        return value.value_or("(no answer)");
    }

private:
    std::string answer(const std::string& method, nlohmann::json params, const std::string& session,
                       const std::string& member) {
        std::optional<std::string> text;
        m_browser.send(method, std::move(params), session, this,
                       [&](const DevToolsMessage& answer) { text = DevToolsMessage::textOf(answer.result, member); });
        EXPECT_TRUE(waitFor(m_loop, [&] { return text.has_value(); }));
        return text.value_or("");
    }

    Browser& m_browser;
    MainLoop& m_loop;
    std::string m_context;
    std::string m_session;
};

// The documents of a page that reach one another share one allowance of history changes, whichever document's
// function makes them and on whichever history: the instance's, the prototype's, another document's function on
// the top's history, a frame's own, a fragment set. A burst like the browser's own passes and the rest is dropped,
// taking turns; a route the allowance did not see would pass more.
TEST_F(BrowserHistoryTest, HistoryChangesShareOneAllowanceWhateverRouteTheyTake) {
    server.route("/frame.html", HttpResponse(200, "<p>frame</p>", {{"Content-Type", "text/html"}}));
    server.route("/page.html", HttpResponse(200,
                                            "<iframe src='/frame.html'></iframe><iframe src='/frame.html'></iframe>"
                                            "<script>window.loaded = new Promise((resolve) =>"
                                            " addEventListener('load', resolve));</script>",
                                            {{"Content-Type", "text/html"}}));
    GuardedPage guarded(*s_browser, *s_loop);
    guarded.load(server.url("/page.html"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Asked until the page's document has come, which its navigation's answer does not wait for.
    while (guarded.evaluate("window.loaded ? loaded.then(() => frames.length) : 0") != "2") {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the page did not load";
    }
    const std::string changes = guarded.evaluate(R"js((() => {
  const made = {};
  const routes = {
    instance: (n) => history.pushState(null, '', '?i' + n),
    prototype: (n) => History.prototype.replaceState.call(history, null, '', '?p' + n),
    otherDocument: (n) => frames[0].History.prototype.pushState.call(history, null, '', '?o' + n),
    frame: (n) => frames[1].history.replaceState(null, '', '?f' + n),
    fragment: (n) => { frames[0].location.hash = 'h' + n; },
  };
  for (const target of [window, frames[0], frames[1]]) {
    target.navigation.addEventListener('currententrychange', () => { made[current] = (made[current] || 0) + 1; });
  }
  let current = '';
  for (let n = 0; n < 60; ++n) {
    for (const [name, change] of Object.entries(routes)) {
      current = name;
      change(n);
    }
  }
  return made;
})())js");
    const auto made = nlohmann::json::parse(changes, nullptr, false);
    ASSERT_TRUE(made.is_object()) << changes;
    int total = 0;
    for (const auto& [route, count] : made.items()) {
        EXPECT_GE(count.get<int>(), 15) << route << " in " << changes;
        total += count.get<int>();
    }
    EXPECT_EQ(made.size(), 5u) << changes;
    // The burst, and what a few milliseconds more allow.
    EXPECT_GE(total, 100) << changes;
    EXPECT_LE(total, 110) << changes;
}

// A page's own steps back on the view's first page go nowhere: a Back button on it, steps back and forth, quickly
// and then on without end (a page that steps without pause floods, see the flood test), a step back made as the
// page loads. A step may come before the browser has forgotten the blank page it made the page with (a step made as
// the page loads, or any on a busy machine): then the view ends as a lost page does, with a line, and the game goes
// on; never does the page stand on the blank one with the view open. Where the page stands is asked of the browser
// once it has had all the page and we asked: a step under way shows there before it commits.
TEST_F(BrowserHistoryTest, APagesOwnStepsBackStopAtTheViewsFirstPage) {
    const struct {
        std::string name;
        std::string script;
    } cases[] = {
        {"a Back button pressed",
         "addEventListener('load', () => { document.getElementById('back').onclick = () => { history.back();"
         " history.go(-2); Echo('pressed'); }; Echo('ready'); });"},
        {"steps back and forth without end",
         "let n = 0; const step = () => { history.go(n % 2 ? 1 : -1); if (++n === 80) Echo('stepped');"
         " setTimeout(step, n < 80 ? 0 : 200); }; addEventListener('load', step);"},
        {"a step back as it loads", "history.back(); addEventListener('load', () => Echo('loaded'));"},
    };
    const std::string first = server.url("/first.html#token=abc");
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        testsupport::RecordingDiagnostics diagnostics;
        server.route("/first.html", page("<style>button { display: block; width: 100px; height: 40px; }</style>"
                                         "<button id='back'>Back</button><script>" +
                                         entry.script + "</script>"));
        ViewProbe probe(*s_loop);
        probe.view->loadURL(first);
        ASSERT_TRUE(waitFor([&] { return !probe.answers.empty() || !probe.errors.empty(); }));
        if (probe.errors.empty() && dataOf(probe.answers.front()) == "ready") {
            press(probe, *s_loop, "back");
            ASSERT_TRUE(waitFor([&] { return probe.answers.size() > 1 || !probe.errors.empty(); }));
        }
        if (probe.errors.empty()) {
            roundTrips(*probe.browser(), *s_loop);
            const auto history =
                historyUpTo(*probe.browser(), *s_loop, targetAt(*probe.browser(), *s_loop, server.url("/")));
            if (history == std::vector<std::string>{first}) {
                EXPECT_EQ(echo(probe, "location.href"), first);
                EXPECT_TRUE(probe.errors.empty()) << probe.errors.front().text();
                EXPECT_EQ(probe.arrivals, std::vector<std::string>{first});
                continue;
            }
            ASSERT_TRUE(waitFor([&] { return !probe.errors.empty(); })) << "the page stands on " << history.back();
        }
        EXPECT_EQ(probe.errors.front().errorID(), WebViewClient::pageLost);
        EXPECT_EQ(probe.errors.front().text(), "the page went back past its first page");
        EXPECT_EQ(diagnostics.count("warning", fmt::format("the page \"{}\" went back past the first page it was "
                                                           "given and was closed",
                                                           server.url("/first.html#token=***"))),
                  1u);
        EXPECT_EQ(std::count(probe.arrivals.begin(), probe.arrivals.end(), "about:blank"), 0);
    }
}

} // namespace
} // namespace platform::web::browsertest
