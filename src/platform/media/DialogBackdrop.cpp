#include "platform/media/DialogBackdrop.h"

namespace platform::media {

DialogBackdrop::Picture DialogBackdrop::beneath(const Picture& drawn, bool dialogShown) {
    if (m_holding && !dialogShown && drawn != m_closedOver && std::chrono::steady_clock::now() - m_closedAt >= settle) {
        m_holding = false;
        m_held.reset();
        m_closedOver.reset();
        m_seen.clear();
    }
    if (m_holding) {
        return m_held;
    }
    see(drawn);
    return drawn;
}

void DialogBackdrop::see(const Picture& drawn) {
    const auto now = std::chrono::steady_clock::now();
    if (m_seen.empty() || m_seen.back().picture != drawn) {
        m_seen.push_back({drawn, now});
    }
    while (m_seen.size() > 1 && m_seen[1].since <= now - settle) {
        m_seen.pop_front();
    }
}

void DialogBackdrop::opened() {
    if (m_holding) {
        return;
    }
    m_holding = true;
    const auto before = std::chrono::steady_clock::now() - settle;
    m_held = !m_seen.empty() && m_seen.front().since <= before ? m_seen.front().picture : nullptr;
    m_seen.clear();
}

void DialogBackdrop::closed(const Picture& drawn) {
    // The page drew nothing since: nothing of the browser's to keep out. A page not seen before may still come with
    // the browser's dialog fading from it.
    if (m_held && drawn == m_held) {
        m_holding = false;
        m_held.reset();
        return;
    }
    m_closedOver = drawn;
    m_closedAt = std::chrono::steady_clock::now();
}

} // namespace platform::media
