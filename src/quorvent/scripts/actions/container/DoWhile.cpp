/*
 * Runs the children in passes, with each child's completion calling nextAction. Once
 * m_currentCount reaches the child count, the condition decides between completing and another
 * pass from 0.
 */
#include "quorvent/scripts/actions/container/DoWhile.h"

namespace quorvent::scripts::actions::container {

DoWhile::DoWhile(platform::MainLoop& loop) : ActionsCollection(loop) {}

void DoWhile::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index == 0) {
        m_condition = value.objectAs<functionBool::BoolFunction>();
    } else if (index == 1) {
        // The base takes the children at index 0, so its setter is not used here.
        setChildren(value);
    } else {
        parametersError(index, value);
    }
}

void DoWhile::executeSpecific() {
    m_currentCount = 0;
    if (hasChildren() && !m_actions->empty() && conditionHolds()) {
        nextAction();
        return;
    }
    dispatchCompleted();
}

void DoWhile::nextAction() {
    if (m_currentCount >= childCount()) {
        // With the children taken away while it ran, the loop ends.
        if (childCount() == 0 || !conditionHolds()) {
            dispatchCompleted();
            return;
        }
        // Set to 0 before the pass may be put off: the posted call then goes straight to the first
        // child, without reading the condition a second time.
        m_currentCount = 0;
        if (!nextPassIsDue(this, &DoWhile::nextAction)) {
            return;
        }
    }
    startPassChild(this, &DoWhile::nextAction);
}

bool DoWhile::conditionHolds() const {
    // The input check comes first, so a missing condition is never dereferenced.
    return hasInput(m_condition, "m_condition") && m_condition->getValue().toTruth();
}

void DoWhile::addNodeData(NodeData& data) const {
    ActionsCollection::addNodeData(data);
    putField(data, "m_condition", m_condition);
}

} // namespace quorvent::scripts::actions::container
