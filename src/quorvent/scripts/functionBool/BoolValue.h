#pragma once

#include "quorvent/scripts/functionBool/BoolFunction.h"

#include <cstdint>

namespace quorvent::scripts::functionBool {

// A truth variable, false until set.
class BoolValue : public BoolFunction {
public:
    // Index 0: exactly the text "true" or "false"; anything else is a parameter error and keeps the value.
    void setParameter(std::int32_t index, const ScriptValue& value) override;
    virtual void setValue(bool value);

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    bool m_value = false;
};

} // namespace quorvent::scripts::functionBool
