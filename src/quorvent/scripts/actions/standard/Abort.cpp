/*
 * Stops the action it was given, and dispatches its own completion whether or not there was one to
 * stop.
 */
#include "quorvent/scripts/actions/standard/Abort.h"

namespace quorvent::scripts::actions::standard {

Abort::Abort() : Action("Abort") {}

void Abort::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index == 0) {
        m_action = value.objectAs<Action>();
    } else {
        parametersError(index, value);
    }
}

// Dispatches even when this action was not running, so whoever listens to `completed` goes on.
void Abort::stop() {
    Action::stop();
    completed.dispatch();
}

void Abort::executeSpecific() {
    if (hasInput(m_action, "m_action")) {
        m_action->stop();
    }
    completed.dispatch();
}

void Abort::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    putField(data, "m_action", m_action);
}

} // namespace quorvent::scripts::actions::standard
