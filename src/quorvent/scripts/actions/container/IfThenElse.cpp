/*
 * Reads the condition once per run and hands the run to one branch, whose completion then stands
 * for this action's own. A missing condition completes at once with neither branch run.
 */
#include "quorvent/scripts/actions/container/IfThenElse.h"

namespace quorvent::scripts::actions::container {

IfThenElse::IfThenElse() : Action("Condtionnal.IfThenElse") {}

void IfThenElse::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index == 0) {
        m_condition = value.objectAs<functionBool::BoolFunction>();
    } else if (index == 1) {
        m_action1 = value.objectAs<Action>();
    } else if (index == 2) {
        m_action2 = value.objectAs<Action>();
    } else {
        parametersError(index, value);
    }
}

// Which branch was chosen is not remembered, so both are stopped, even one that never ran.
void IfThenElse::stop() {
    Action::stop();
    if (m_action1) {
        m_action1->stop();
    }
    if (m_action2) {
        m_action2->stop();
    }
}

void IfThenElse::executeSpecific() {
    if (!hasInput(m_condition, "m_condition")) {
        dispatchCompleted();
        return;
    }
    // With only the then action set, a false condition gives null here and leads straight to
    // completion.
    const std::shared_ptr<Action> chosen = m_condition->getValue().toTruth() ? m_action1 : m_action2;
    if (!chosen) {
        dispatchCompleted();
        return;
    }
    // Must come before execute, or a branch completing inside that call would finish unheard.
    completeWithNext(*chosen);
    chosen->execute();
}

void IfThenElse::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    putField(data, "m_condition", m_condition);
    putField(data, "m_action2", m_action2);
    putField(data, "m_action1", m_action1);
}

} // namespace quorvent::scripts::actions::container
