#pragma once

#include "quorvent/scripts/functionString/StringFunction.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvent::scripts::functionString {

// A text variable, null until set.
class StringValue : public StringFunction {
public:
    // Index 0: any value, kept as its text (null stays null).
    void setParameter(std::int32_t index, const ScriptValue& value) override;
    virtual void setValue(std::optional<std::string> value);

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    std::optional<std::string> m_value;
};

} // namespace quorvent::scripts::functionString
