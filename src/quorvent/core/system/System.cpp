/*
 * Supplies do-nothing engine hooks and a pause switch that signals only actual changes.
 */
#include "quorvent/core/system/System.h"

namespace quorvent::core::system {

void System::update(double) {}

void System::addToEngine(Engine&) {}

void System::removeFromEngine(Engine&) {}

void System::pause() {
    if (!m_paused) {
        // Set before the dispatch, so a listener calling pause() again triggers no second signal.
        m_paused = true;
        systemPaused.dispatch(this);
    }
}

void System::resume() {
    if (m_paused) {
        m_paused = false;
        systemResumed.dispatch(this);
    }
}

} // namespace quorvent::core::system
