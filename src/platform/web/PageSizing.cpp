#include "platform/web/PageSizing.h"

namespace platform::web {

void PageSizing::size(Browser& browser, const std::string& sessionId, long width, long height) {
    if (m_capturing > 0) {
        m_waiting = {width, height};
    } else {
        send(browser, sessionId, {width, height});
    }
}

void PageSizing::capture(Browser& browser, const std::string& sessionId, const void* owner, Browser::Answer answered) {
    ++m_capturing;
    browser.send("Page.captureScreenshot", {{"format", "png"}}, sessionId, owner,
                 [this, &browser, sessionId, answered = std::move(answered)](const DevToolsMessage& answer) {
                     if (--m_capturing == 0 && m_waiting) {
                         send(browser, sessionId, *std::exchange(m_waiting, std::nullopt));
                     }
                     answered(answer);
                 });
}

void PageSizing::send(Browser& browser, const std::string& sessionId, std::pair<long, long> size) {
    browser.send("Emulation.setDeviceMetricsOverride",
                 {{"width", size.first}, {"height", size.second}, {"deviceScaleFactor", 1}, {"mobile", false}},
                 sessionId);
}

} // namespace platform::web
