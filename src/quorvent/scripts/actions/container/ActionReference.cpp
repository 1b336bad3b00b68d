/*
 * Forwards a run to one other action and ends with it, by hooking its own completion to that
 * action before executing it.
 */
#include "quorvent/scripts/actions/container/ActionReference.h"

#include <utility>

namespace quorvent::scripts::actions::container {

ActionReference::ActionReference() : Action("ActionReference") {}

void ActionReference::setAction(std::shared_ptr<Action> action) {
    m_action = std::move(action);
}

void ActionReference::stop() {
    Action::stop();
    if (m_action) {
        m_action->stop();
    }
}

void ActionReference::executeSpecific() {
    if (!hasInput(m_action, "m_action")) {
        dispatchCompleted();
        return;
    }
    // This local share keeps the action alive through its execute, even if a listener calls
    // setAction meanwhile.
    const std::shared_ptr<Action> action = m_action;
    completeWithNext(*action);
    action->execute();
}

void ActionReference::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    putField(data, "m_action", m_action);
}

} // namespace quorvent::scripts::actions::container
