#pragma once

#include "quorvent/scripts/functionString/StringFunction.h"

#include <cstdint>

namespace quorvent::scripts::functionString::functions {

// The text form of any value (index 0, kept unchanged): a value function's own toString, a text itself.
class ValueToString : public StringFunction {
public:
    void setParameter(std::int32_t index, const ScriptValue& value) override;

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    ScriptValue m_value;
};

} // namespace quorvent::scripts::functionString::functions
