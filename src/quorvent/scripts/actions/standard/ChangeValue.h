#pragma once

#include "quorvent/scripts/actions/Action.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quorvent::scripts::actions::standard {

// An action that sets a variable (index 0, listed in the log under the name the class gives) to the value
// of a function (index 1, "m_newValue"), converted by `assign`, and completes at once.
template <class Target, class Source>
class ChangeValue : public Action {
public:
    void setParameter(std::int32_t index, const ScriptValue& value) override {
        if (index == 0) {
            m_target = value.objectAs<Target>();
        } else if (index == 1) {
            m_newValue = value.objectAs<Source>();
        } else {
            parametersError(index, value);
        }
    }

protected:
    ChangeValue(std::string name, std::string_view targetName) : Action(std::move(name)), m_targetName(targetName) {}

    // Gives the target the new value.
    virtual void assign(Target& target, const ScriptValue& value) const = 0;

    void executeSpecific() override {
        if (hasInput(m_target, m_targetName) && hasInput(m_newValue, "m_newValue")) {
            assign(*m_target, m_newValue->getValue());
        }
        completed.dispatch();
    }
    void addNodeData(NodeData& data) const override {
        Action::addNodeData(data);
        putField(data, m_targetName, m_target);
        putField(data, "m_newValue", m_newValue);
    }

    std::shared_ptr<Target> m_target;
    std::shared_ptr<Source> m_newValue;

private:
    std::string m_targetName;
};

} // namespace quorvent::scripts::actions::standard
