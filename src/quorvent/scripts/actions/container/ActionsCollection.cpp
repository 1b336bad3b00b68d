/*
 * Keeps the child actions of a container: takes them from parameter 0, stops them together and
 * lists them in the log data. It also holds the handle of a pass pending on the main loop, which
 * stop and the destructor cancel.
 */
#include "quorvent/scripts/actions/container/ActionsCollection.h"

#include "platform/Clock.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::scripts::actions::container {

ActionsCollection::ActionsCollection(platform::MainLoop& loop) : Action("ActionsCollection"), m_loop(loop) {}

ActionsCollection::~ActionsCollection() {
    cancelNextPass();
}

void ActionsCollection::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index == 0) {
        setChildren(value);
    } else {
        parametersError(index, value);
    }
}

void ActionsCollection::setChildren(const ScriptValue& value) {
    const ScriptValue::Array* elements = value.elements();
    if (elements == nullptr) {
        // With its children it loses the one it runs, which may hold it in a ring.
        m_actions.reset();
        m_currentAction.reset();
        return;
    }
    // Filled aside and stored only at the end, so a TypeError from a child of the wrong class
    // leaves the old children in place. Null elements are skipped: a, null, b keeps a and b and
    // logs position 1.
    Children children;
    for (std::size_t position = 0; position < elements->size(); ++position) {
        if (auto child = (*elements)[position].objectAs<Action>()) {
            children.push_back(std::move(child));
        } else {
            monitoring::Monitoring::log(
                monitoring::Criticality::error,
                platform::ecma::formatText("Script action {} has no child at {}: it is left out",
                                           platform::ecma::inQuotes(getLogName()), position),
                "script", "", "");
        }
    }
    // An empty array ends here as an empty list, unlike null, which leaves no list.
    m_actions = std::move(children);
}

void ActionsCollection::stop() {
    Action::stop();
    // Cancelled before the children are stopped, so the pass that was pending cannot run
    // afterwards.
    cancelNextPass();
    if (m_actions) {
        // A child's stop may complete it and start others: walk a copy.
        const Children children = *m_actions;
        for (const auto& child : children) {
            child->stop();
        }
    }
}

double ActionsCollection::currentTime() {
    return platform::Clock::current().getTimer();
}

void ActionsCollection::cancelNextPass() {
    if (m_nextPass) {
        m_loop.cancel(*m_nextPass);
        // Forgetting the handle makes a second cancel do nothing.
        m_nextPass.reset();
    }
}

void ActionsCollection::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    putField(data, "m_currentCount", m_currentCount);
    putField(data, "m_currentAction", m_currentAction);
    if (m_actions) {
        putField(data, "m_actions", ScriptValue::Array(m_actions->begin(), m_actions->end()));
    }
}

} // namespace quorvent::scripts::actions::container
