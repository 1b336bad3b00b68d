#pragma once

#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/log/IScriptLoggable.h"
#include "quorvent/scripts/log/SeNodeLogData.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/standard/scripts/components/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::scripts::actions {

// One step of a scenario script. `execute` logs a "start" step and runs `executeSpecific`; the action ends,
// at once or frames later, by dispatching `completed` exactly once per run. Whoever must know when it ends
// adds a listener (addOnce) before calling `execute`: being newer, it runs before `onComplete`.
class Action : public log::IScriptLoggable {
public:
    using NodeData = log::SeNodeLogData::NodeData;
    using ModuleScript = standard::scripts::components::ModuleScript;

    explicit Action(std::string name);
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    virtual std::string toString() const;
    virtual void stop();
    // Stores the value of each index the class knows; a value of the wrong class is a TypeError thrown to
    // the caller, an unknown index goes to parametersError. The base knows none and ignores the call.
    virtual void setParameter(std::int32_t index, const ScriptValue& value);
    // The same, for a value the caller gives up: a class that keeps an input whole takes it over uncopied.
    virtual void takeParameter(std::int32_t index, ScriptValue value);
    virtual void setNodeId(std::optional<std::string> id);
    // The module that owns the action, or null.
    virtual void setModuleRef(ModuleScript* module);
    void setLogCallBack(log::LogCallBack callBack) override;
    // Throws when the action has no module (or the module no project) to log under.
    virtual log::SeNodeLogData serializeMe(const std::string& trigger, const std::string& step) const;
    virtual std::string serialize(const ScriptValue& value) const;
    virtual std::string serialiseArray(const ScriptValue::Array& array) const;
    virtual void parametersError(std::int32_t index, const ScriptValue& value) const;
    virtual void onComplete();
    virtual void logMe(const std::string& trigger, const std::string& step);
    bool isStopping() const { return m_stopping; }
    bool isDone() const { return m_completed; }
    const std::optional<std::string>& getNodeId() const { return m_nodeId; }
    std::string getLogName() const override;
    std::string getClassName() const;
    // An absent trigger is logged as "autoOrManualExecute".
    void execute(const std::optional<std::string>& trigger = std::nullopt);

    std::string name;
    ModuleScript* moduleRef = nullptr;
    signals::Signal0 completed;
    bool canLogMe = true;

protected:
    virtual void executeSpecific();
    // Adds the log text of this class's fields to a record's node data; an override adds its own fields after
    // calling its base. Null fields are left out (putField does that).
    virtual void addNodeData(NodeData& data) const;
    void putField(NodeData& data, const std::string& field, const ScriptValue& value) const;
    // False, after one error line naming this action and the input, when the input was never set.
    template <class Input>
    bool hasInput(const Input& input, std::string_view name) const {
        if (input) {
            return true;
        }
        missingInput(name);
        return false;
    }
    void missingInput(std::string_view name) const;
    // Makes this action complete when `other` next completes.
    void completeWithNext(Action& other);
    // Whether the action starts others: such an action is not started again inside its own start (a ring
    // of containers would recurse without end). Its completions go through dispatchCompleted.
    virtual bool startsOthers() const { return false; }
    // Dispatches `completed`, after which the action may be started again from its listeners.
    void dispatchCompleted();

    bool m_stopping = false;
    std::optional<std::string> m_nodeId;
    log::LogCallBack m_logCallBack;
    bool m_completed = false;

private:
    void warnLogFailure(const std::string& reason) const;

    bool m_starting = false;
};

} // namespace quorvent::scripts::actions
