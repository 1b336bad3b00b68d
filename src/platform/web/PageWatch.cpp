#include "platform/web/PageWatch.h"

#include "platform/web/Browser.h"

#include <utility>

namespace platform::web {

namespace {
constexpr std::chrono::seconds askEvery(1);
// A browser whose own answer is this late is stopped as a whole, which is its own fault to find.
constexpr std::chrono::seconds browserLate(2);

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
}

void PageWatch::check() {
    const auto browser = m_browser.lock();
    if (!browser || browser->ended()) {
        return;
    }
    if (const auto silence = browser->silence(m_sessionId, this)) {
        const auto own = browser->silence(std::string());
        if (*silence > limit() && (!own || *own < browserLate)) {
            stop();
            // The handler may end the page and this watch with it.
            const auto silent = m_silent;
            silent();
        }
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - m_askedAt >= askEvery) {
        m_askedAt = now;
        browser->send("Runtime.evaluate", {{"expression", "0"}}, m_sessionId, this, [](const DevToolsMessage&) {});
    }
}

} // namespace platform::web
