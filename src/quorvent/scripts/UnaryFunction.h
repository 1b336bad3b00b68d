#pragma once

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::scripts {

// A value function of a family with one input of class Input at index 0, listed in the log under the
// name the class gives it.
template <class Family, class Input>
class UnaryFunction : public Family {
public:
    void setParameter(std::int32_t index, const ScriptValue& value) override {
        if (index == 0) {
            m_input = value.objectAs<Input>();
        } else {
            this->parametersError(index, value);
        }
    }

protected:
    explicit UnaryFunction(std::string_view inputName) : m_inputName(inputName) {}

    void addNodeData(Component::NodeData& data) const override {
        Family::addNodeData(data);
        this->putField(data, m_inputName, m_input);
    }
    // The input's value; none, after the missing-input line, when it was never set.
    std::optional<ScriptValue> inputValue() const { return this->readInput(m_input, m_inputName); }
    // The input; null, after the missing-input line, when it was never set.
    const Input* requiredInput() const {
        if (!m_input) {
            this->missingInput(m_inputName);
        }
        return m_input.get();
    }

    std::shared_ptr<Input> m_input;

private:
    std::string m_inputName;
};

} // namespace quorvent::scripts
