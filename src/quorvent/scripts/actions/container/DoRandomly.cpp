/*
 * Picks one child per run and ties this action's completion to that child's.
 */
#include "quorvent/scripts/actions/container/DoRandomly.h"

#include "platform/Random.h"

#include <algorithm>

namespace quorvent::scripts::actions::container {

DoRandomly::DoRandomly() : ActionsCollection(platform::MainLoop::instance()) {}

void DoRandomly::executeSpecific() {
    if (!hasChildren() || m_actions->empty()) {
        dispatchCompleted();
        return;
    }
    randAction();
}

void DoRandomly::randAction() {
    const auto count = static_cast<double>(m_actions->size());
    // The draw is scaled and truncated: with 4 children, 0.6 gives 2.4 and so index 2. The clamp
    // keeps a draw of 1 at index 3.
    const auto index = static_cast<std::size_t>(std::clamp(platform::Random::current().next() * count, 0.0, count - 1));
    m_currentAction = (*m_actions)[index];
    const std::shared_ptr<Action> child = m_currentAction;
    // Hooked up before execute, as the child may complete inside that call.
    completeWithNext(*child);
    child->execute();
}

} // namespace quorvent::scripts::actions::container
