#pragma once

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::scripts {

// A value function of a family with two inputs of class Input at indexes 0 and 1, listed in the log under
// the names the class gives them.
template <class Family, class Input>
class BinaryFunction : public Family {
public:
    void setParameter(std::int32_t index, const ScriptValue& value) override {
        if (index == 0) {
            m_input1 = value.objectAs<Input>();
        } else if (index == 1) {
            m_input2 = value.objectAs<Input>();
        } else {
            this->parametersError(index, value);
        }
    }

protected:
    explicit BinaryFunction(std::string_view name1 = "m_value1", std::string_view name2 = "m_value2")
        : m_name1(name1), m_name2(name2) {}

    void addNodeData(Component::NodeData& data) const override {
        Family::addNodeData(data);
        this->putField(data, m_name2, m_input2);
        this->putField(data, m_name1, m_input1);
    }
    // The first input's value; none, after the missing-input line, when it was never set.
    std::optional<ScriptValue> readInput1() const { return this->readInput(m_input1, m_name1); }
    std::optional<ScriptValue> readInput2() const { return this->readInput(m_input2, m_name2); }
    // Whether both inputs were set; one missing-input line for each that was not.
    bool inputsSet() const {
        if (!m_input1) {
            this->missingInput(m_name1);
        }
        if (!m_input2) {
            this->missingInput(m_name2);
        }
        return m_input1 && m_input2;
    }

    std::shared_ptr<Input> m_input1;
    std::shared_ptr<Input> m_input2;

private:
    std::string m_name1;
    std::string m_name2;
};

} // namespace quorvent::scripts
