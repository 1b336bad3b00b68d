#pragma once

#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/log/IScriptLoggable.h"
#include "quorvent/scripts/log/SeNodeLogData.h"
#include "quorvent/standard/scripts/components/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::scripts {

// The base of script value functions: `getValue` answers the class's `specificGetValue` between the log
// steps "beforeget" and "afterget", computed anew on every call. A family base fixes the kind of value and
// the four conversions.
class Component : public log::IScriptLoggable {
public:
    using NodeData = log::SeNodeLogData::NodeData;
    using ModuleScript = standard::scripts::components::ModuleScript;

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual std::string toString() const;
    virtual std::int32_t toInt() const;
    virtual double toFloat() const;
    virtual bool toBool() const;
    // Stores the input of each index the class knows; a value of the wrong class is a TypeError thrown to
    // the caller, an unknown index goes to parametersError. The base knows none and ignores the call.
    virtual void setParameter(std::int32_t index, const ScriptValue& value);
    virtual void setNodeId(std::optional<std::string> id);
    // The module that owns the object, or null.
    virtual void setModuleRef(ModuleScript* module);
    // Also turns canLogMe on.
    void setLogCallBack(log::LogCallBack callBack) override;
    // Throws when the object has no module (or the module no project) to log under.
    virtual log::SeNodeLogData serializeMe(const std::string& step) const;
    virtual void parametersError(std::int32_t index, const ScriptValue& value) const;
    virtual void logMe(const std::string& step) const;
    ScriptValue getValue() const;
    const std::optional<std::string>& getNodeId() const { return m_nodeId; }
    std::string getLogName() const override;
    std::string getClassName() const;

    ModuleScript* moduleRef = nullptr;
    bool canLogMe = false;

protected:
    // The class's computation; the base gives null.
    virtual ScriptValue specificGetValue() const;
    // What the family gives when it cannot compute: the base gives null.
    virtual ScriptValue neutralValue() const;
    // Adds the log text of this class's fields to a record's node data; an override adds its own fields after
    // calling its base. Null fields are left out (putField does that).
    virtual void addNodeData(NodeData& data) const;
    void putField(NodeData& data, const std::string& field, const ScriptValue& value) const;
    // The input's value; none, after one error line naming this object and the input, when it was never set.
    template <class Input>
    std::optional<ScriptValue> readInput(const std::shared_ptr<Input>& input, std::string_view name) const {
        if (!input) {
            missingInput(name);
            return std::nullopt;
        }
        return input->getValue();
    }
    void missingInput(std::string_view name) const;

    std::optional<std::string> m_nodeId;
    log::LogCallBack m_logCallBack;

private:
    void warnLogFailure(const std::string& reason) const;

    // Set while specificGetValue runs, so that a value reading itself through a ring is found.
    mutable bool m_computing = false;
};

} // namespace quorvent::scripts
