/*
 * Each child's `completed` calls nextAction again, which starts the next child or, past the last,
 * completes the whole action.
 */
#include "quorvent/scripts/actions/container/DoAllSequentially.h"

namespace quorvent::scripts::actions::container {

DoAllSequentially::DoAllSequentially() : ActionsCollection(platform::MainLoop::instance()) {}

void DoAllSequentially::executeSpecific() {
    m_currentCount = 0;
    if (!hasChildren() || m_actions->empty()) {
        dispatchCompleted();
        return;
    }
    nextAction();
}

void DoAllSequentially::nextAction() {
    if (m_currentCount < childCount()) {
        startCurrentChild(this, &DoAllSequentially::nextAction);
        return;
    }
    // Reset before the dispatch: a listener may run this action again, and a later reset would
    // spoil that run's count.
    m_currentCount = 0;
    dispatchCompleted();
}

} // namespace quorvent::scripts::actions::container
