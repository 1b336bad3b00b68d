/*
 * Chooses between the page's newest picture and one held from before a dialog. Pictures are
 * compared by pointer, so a redraw is noticed only when it comes as a new object.
 */
#include "platform/media/DialogBackdrop.h"

namespace platform::media {

DialogBackdrop::Picture DialogBackdrop::beneath(const Picture& drawn, bool dialogShown) {
    if (m_holding && !dialogShown && drawn != m_closedOver && std::chrono::steady_clock::now() - m_closedAt >= settle) {
        m_holding = false;
        m_held.reset();
        m_closedOver.reset();
    }
    if (m_holding) {
        return m_held;
    }
    m_seen = drawn;
    return drawn;
}

void DialogBackdrop::opened(const Picture& drawn) {
    if (!m_holding) {
        m_holding = true;
        // If beneath has recorded no picture yet, the current one has to serve.
        m_held = m_seen ? m_seen : drawn;
    }
}

void DialogBackdrop::closed(const Picture& drawn) {
    // The page drew nothing since: nothing of the browser's to keep out.
    if (drawn == m_held) {
        m_holding = false;
        m_held.reset();
        return;
    }
    m_closedOver = drawn;
    m_closedAt = std::chrono::steady_clock::now();
}

} // namespace platform::media
