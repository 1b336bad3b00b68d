/*
 * Finds out when a page's session stops answering, by a check run on every frame of the main loop.
 * The check either asks the page a new question or, while one waits, asks the browser; the
 * browser's first answer starts the page's clock and a later one, past the limit, reports the
 * silence. Questions are numbered, so that an answer is matched to the question it belongs to.
 */
#include "platform/web/PageWatch.h"

#include "platform/web/Browser.h"

#include <utility>

namespace platform::web {

namespace {
constexpr std::chrono::seconds askEvery(1);

std::chrono::milliseconds& limitSetting() {
    static std::chrono::milliseconds limit = std::chrono::seconds(10);
    return limit;
}
} // namespace

std::chrono::milliseconds PageWatch::limit() {
    return limitSetting();
}

void PageWatch::setLimit(std::chrono::milliseconds limit) {
    limitSetting() = limit;
}

PageWatch::PageWatch(MainLoop& loop, std::function<void()> silent) : m_loop(loop), m_silent(std::move(silent)) {}

PageWatch::~PageWatch() {
    stop();
}

void PageWatch::watch(const std::shared_ptr<Browser>& browser, std::string sessionId) {
    stop();
    m_browser = browser;
    m_sessionId = std::move(sessionId);
    m_frameListener = m_loop.addEnterFrame([this] { check(); });
}

void PageWatch::stop() {
    if (m_frameListener) {
        m_loop.removeEnterFrame(*m_frameListener);
        m_frameListener.reset();
    }
    if (auto browser = m_browser.lock()) {
        browser->forget(this);
    }
    m_browser.reset();
    m_waiting = false;
    m_browserAsked = false;
    m_pageHasItSince.reset();
}

void PageWatch::check() {
    const auto browser = m_browser.lock();
    if (!browser || browser->ended()) {
        return;
    }
    const auto now = Clock::now();
    if (!m_waiting) {
        if (now - m_askedAt >= askEvery) {
            // `m_askedAt` moves only with questions to the page, so the second branch waits one
            // second after such a question and is then held back by `m_browserAsked` alone.
            ask(*browser, now);
        }
    } else if (!m_browserAsked && now - m_askedAt >= askEvery && (!m_pageHasItSince || limitReached(*browser, now))) {
        askBrowser(*browser);
    }
}

void PageWatch::ask(Browser& browser, Clock::time_point now) {
    m_waiting = true;
    m_askedAt = now;
    m_pageHasItSince.reset();
    browser.send("Runtime.evaluate", {{"expression", "0"}}, m_sessionId, this,
                 [this, question = ++m_questions](const DevToolsMessage&) {
                     if (question == m_questions) {
                         m_waiting = false;
                     }
                 });
}

void PageWatch::askBrowser(Browser& browser) {
    m_browserAsked = true;
    browser.send("Browser.getVersion", nlohmann::json::object(), {}, this,
                 [this, question = m_questions](const DevToolsMessage&) { onBrowserAnswer(question); });
}

bool PageWatch::limitReached(Browser& browser, Clock::time_point now) const {
    // Time held up since the page got the question is taken off: 12 seconds passed with 3 of them
    // held up count as 9, short of a limit of 10.
    const auto pageTime = [&](Clock::duration heldUp) { return now - *m_pageHasItSince - (heldUp - m_heldUpThen); };
    // Read afresh before it counts: the last reading may be half a second old.
    return pageTime(browser.heldUp().byOthers) >= limit() && pageTime(browser.heldUpNow().byOthers) >= limit();
}

// Asked the limit after the page had the question, or to learn that it has it.
void PageWatch::onBrowserAnswer(std::uint64_t question) {
    m_browserAsked = false;
    // The page has answered meanwhile, or a newer question waits: this answer says nothing about
    // the current one.
    if (!m_waiting || question != m_questions) {
        return;
    }
    if (!m_pageHasItSince) {
        m_pageHasItSince = Clock::now();
        const auto browser = m_browser.lock();
        m_heldUpThen = browser ? browser->heldUp().byOthers : Clock::duration();
    } else {
        // Stopping first removes the frame listener, so the silence is told once for each call of
        // watch().
        stop();
        // The handler may end the page and this watch with it.
        const auto silent = m_silent;
        silent();
    }
}

} // namespace platform::web
