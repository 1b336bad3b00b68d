#pragma once

#include "quorvent/scripts/functionInt/IntFunction.h"

#include <cstdint>

namespace quorvent::scripts::functionInt {

// An integer variable, 0 until set.
class IntValue : public IntFunction {
public:
    // Index 0: a value whose text begins with an integer (decimal, or hexadecimal after "0x"), wrapped to
    // 32 bits; a text without one is a parameter error and keeps the value.
    void setParameter(std::int32_t index, const ScriptValue& value) override;
    virtual void setValue(std::int32_t value);

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    std::int32_t m_value = 0;
};

} // namespace quorvent::scripts::functionInt
