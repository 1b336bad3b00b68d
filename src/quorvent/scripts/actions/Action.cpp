/*
 * Runs the life cycle shared by script actions: start, completion and the logging of both. execute
 * logs "start" and calls executeSpecific; a later dispatch of completed reaches onComplete, which
 * updates the state and logs "complete". logMe builds the record through serializeMe and
 * addNodeData and hands it to the log callback. Actions that start others are also guarded by
 * m_starting, which dispatchCompleted must clear before listeners run.
 */
#include "quorvent/scripts/actions/Action.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/container/ClassKey.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace quorvent::scripts::actions {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

Action::Action(std::string name) : name(std::move(name)) {
    completed.add(this, &Action::onComplete);
}

std::string Action::toString() const {
    return getLogName();
}

void Action::stop() {
    m_stopping = true;
}

void Action::setParameter(std::int32_t, const ScriptValue&) {}

// Falls back to setParameter, so a class that overrides only that one serves both calls.
void Action::takeParameter(std::int32_t index, ScriptValue value) {
    setParameter(index, value);
}

void Action::setNodeId(std::optional<std::string> id) {
    m_nodeId = std::move(id);
}

void Action::setModuleRef(ModuleScript* module) {
    moduleRef = module;
}

void Action::setLogCallBack(log::LogCallBack callBack) {
    m_logCallBack = std::move(callBack);
}

// The exception for a missing module or project ends as a warning when the call comes from logMe,
// but reaches any direct caller.
log::SeNodeLogData Action::serializeMe(const std::string& trigger, const std::string& step) const {
    if (moduleRef == nullptr || moduleRef->projectRef == nullptr) {
        throw std::logic_error("no module and project to log under");
    }
    NodeData data;
    addNodeData(data);
    return log::SeNodeLogData(this, moduleRef->projectRef->name, moduleRef->name, "Action", getLogName(), "", trigger,
                              step, std::move(data));
}

std::string Action::serialize(const ScriptValue& value) const {
    const auto action = value.asAction();
    return action ? action->getLogName() : value.toText();
}

// Each element adds itself and a separator, and the last separator is cut: a and b build "[a, b, "
// and end as "[a, b]". An empty array must skip the cut, because 1 - 2 would wrap around to a huge
// size.
std::string Action::serialiseArray(const ScriptValue::Array& array) const {
    std::string text = "[";
    for (const ScriptValue& element : array) {
        text += serialize(element) + ", ";
    }
    if (!array.empty()) {
        text.resize(text.size() - 2);
    }
    return text + "]";
}

void Action::parametersError(std::int32_t index, const ScriptValue& value) const {
    Monitoring::log(
        Criticality::error,
        formatText("Action {}.setParameter() => invalid index \"{}\" --- value \"{}\".", name, index, value.toText()),
        "script", "", "");
}

// The flags change before logMe, so the "complete" record already shows m_completed as true.
void Action::onComplete() {
    m_stopping = false;
    m_completed = true;
    logMe("", "complete");
}

void Action::logMe(const std::string& trigger, const std::string& step) {
    // Returning before serializeMe lets an action without a callback run without a module.
    if (!m_logCallBack) {
        return;
    }
    try {
        if (!canLogMe) {
            Monitoring::log(Criticality::info, formatText("Skip logging action {}", name), "script", "", "");
            return;
        }
        // An absent answer counts as a refusal, like false, and leads to the warning below.
        // Exceptions end in a warning too, so a failed log does not stop the script.
        if (m_logCallBack(serializeMe(trigger, step)).value_or(false)) {
            return;
        }
        warnLogFailure("Log callback failed");
    } catch (const std::exception& error) {
        warnLogFailure(error.what());
    } catch (...) {
        warnLogFailure("unknown error");
    }
}

// With name "wait" and node id "7" this gives "wait:7".
std::string Action::getLogName() const {
    return m_nodeId ? name + ":" + *m_nodeId : name;
}

std::string Action::getClassName() const {
    return tools::container::classKeyOf(*this).name();
}

void Action::execute(const std::optional<std::string>& trigger) {
    if (m_starting) {
        Monitoring::log(Criticality::error,
                        formatText("Script action {} is started again inside its own start: it is not",
                                   platform::ecma::inQuotes(getLogName())),
                        "script", "", "");
        return;
    }
    // Logged before executeSpecific, which may complete the action within the call; otherwise
    // "complete" could precede "start".
    logMe(trigger.value_or("autoOrManualExecute"), "start");
    // For an action that starts no others this stays false, so the guard above does not apply to
    // it.
    m_starting = startsOthers();
    executeSpecific();
    m_starting = false;
}

void Action::dispatchCompleted() {
    // Cleared first so that a listener can call execute again, even while the earlier
    // executeSpecific is still on the stack.
    m_starting = false;
    completed.dispatch();
}

void Action::executeSpecific() {}

void Action::addNodeData(NodeData& data) const {
    putField(data, "name", name);
    putField(data, "m_nodeId", m_nodeId ? ScriptValue(*m_nodeId) : ScriptValue());
    putField(data, "m_completed", m_completed);
}

// Nulls and functions leave no entry at all, so a reader of the node data must expect missing
// fields.
void Action::putField(NodeData& data, const std::string& field, const ScriptValue& value) const {
    if (!value.isNull() && !value.isFunction()) {
        data[field] = serialize(value);
    }
}

void Action::missingInput(std::string_view name) const {
    Monitoring::log(Criticality::error,
                    formatText("Script action {} has no input {}, so it completes without effect",
                               platform::ecma::inQuotes(getLogName()), name),
                    "script", "", "");
}

// Call this before other.execute(), since other may complete inside that call. The listener serves
// one completion, so each run has to add it again.
void Action::completeWithNext(Action& other) {
    other.completed.addOnce(this, &Action::dispatchCompleted);
}

void Action::warnLogFailure(const std::string& reason) const {
    Monitoring::log(Criticality::warning, formatText("Error when try to log action \"{}\" : {}", name, reason),
                    "script", "", "");
}

} // namespace quorvent::scripts::actions
