#include "platform/web/PageMemory.h"

#include "platform/Clock.h"
#include "platform/web/Browser.h"

#include <algorithm>
#include <utility>

namespace platform::web {

PageMemory::PageMemory(MainLoop& loop, std::function<void()> over) : m_loop(loop), m_over(std::move(over)) {}

PageMemory::~PageMemory() {
    stop();
}

void PageMemory::watch(const std::shared_ptr<Browser>& browser, Sessions sessions) {
    stop();
    m_browser = browser;
    m_sessions = std::move(sessions);
    askLater();
}

void PageMemory::stop() {
    if (m_next) {
        m_loop.cancel(*m_next);
        m_next.reset();
    }
    if (auto browser = std::exchange(m_browser, {}).lock()) {
        browser->forget(this);
    }
    m_held.clear();
}

void PageMemory::askLater() {
    m_next = m_loop.postAt(Clock::current().getTimer() + askEveryMs, [this] {
        m_next.reset();
        if (const auto browser = m_browser.lock(); browser && !browser->ended()) {
            ask(*browser);
            askLater();
        }
    });
}

// The questions of the last round that wait still are forgotten: a session that spins would pile them up.
void PageMemory::ask(Browser& browser) {
    browser.forget(this);
    const auto sessions = m_sessions();
    std::erase_if(m_held, [&sessions](const auto& entry) {
        return std::find(sessions.begin(), sessions.end(), entry.first) == sessions.end();
    });
    for (const std::string& session : sessions) {
        browser.send("Runtime.getHeapUsage", nlohmann::json::object(), session, this,
                     [this, session](const DevToolsMessage& answer) { onAnswer(session, answer); });
    }
}

void PageMemory::onAnswer(const std::string& session, const DevToolsMessage& answer) {
    double bytes = 0;
    for (const char* part : {"usedSize", "embedderHeapUsedSize", "backingStorageSize"}) {
        const auto& value = DevToolsMessage::memberOf(answer.result, part);
        bytes += value.is_number() ? std::max(0.0, value.get<double>()) : 0.0;
    }
    m_held[session] = static_cast<std::size_t>(std::min(bytes, static_cast<double>(maxBytes) * 2));
    std::size_t total = 0;
    for (const auto& [name, held] : m_held) {
        total += held;
    }
    if (total > maxBytes) {
        stop();
        // The handler ends the page and this watch with it.
        const auto over = m_over;
        over();
    }
}

} // namespace platform::web
