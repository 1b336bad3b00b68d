/*
 * Each child's completion calls nextAction, which wraps the count to 0 after the last child; only
 * executeSpecific dispatches the completion of the loop itself.
 */
#include "quorvent/scripts/actions/container/DoLoop.h"

namespace quorvent::scripts::actions::container {

DoLoop::DoLoop(platform::MainLoop& loop) : ActionsCollection(loop) {}

void DoLoop::executeSpecific() {
    m_currentCount = 0;
    if (hasChildren() && !m_actions->empty()) {
        nextAction();
    }
    dispatchCompleted();
}

void DoLoop::nextAction() {
    if (childCount() == 0) {
        // The children were taken away while it ran.
        return;
    }
    if (m_currentCount >= childCount()) {
        m_currentCount = 0;
        // On false the next pass is already posted and will call nextAction with the count at 0.
        if (!nextPassIsDue(this, &DoLoop::nextAction)) {
            return;
        }
    }
    startPassChild(this, &DoLoop::nextAction);
}

} // namespace quorvent::scripts::actions::container
