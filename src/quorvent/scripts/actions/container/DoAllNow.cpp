#include "quorvent/scripts/actions/container/DoAllNow.h"

namespace quorvent::scripts::actions::container {

DoAllNow::DoAllNow() : ActionsCollection(platform::MainLoop::instance()) {}

void DoAllNow::executeSpecific() {
    m_currentCount = 0;
    if (!hasChildren() || m_actions->empty()) {
        dispatchCompleted();
        return;
    }
    // Children completing at once may lead anywhere, a new array included: walk a copy.
    const Children children = *m_actions;
    for (const auto& child : children) {
        child->completed.addOnce(this, &DoAllNow::checkEnd);
        child->execute();
    }
}

void DoAllNow::checkEnd() {
    ++m_currentCount;
    if (m_currentCount >= childCount()) {
        dispatchCompleted();
    }
}

} // namespace quorvent::scripts::actions::container
