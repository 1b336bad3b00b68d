#pragma once

#include "quorvent/scripts/functionFloat/FloatFunction.h"

#include <cstdint>
#include <limits>

namespace quorvent::scripts::functionFloat {

// A number variable, NaN until set.
class FloatValue : public FloatFunction {
public:
    // Index 0: the lenient number reading of the value's text; a text without a number gives NaN, never
    // an error.
    void setParameter(std::int32_t index, const ScriptValue& value) override;
    virtual void setValue(double value);

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    double m_value = std::numeric_limits<double>::quiet_NaN();
};

} // namespace quorvent::scripts::functionFloat
