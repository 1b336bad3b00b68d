#pragma once

#include "quorvent/scripts/functionString/StringFunction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorvent::scripts::functionString::functions {

// The texts of the values of an array of value functions (index 0), joined without separator; the text
// form of a value is used, so a null value or element adds "null".
class StringConcat : public StringFunction {
public:
    void setParameter(std::int32_t index, const ScriptValue& value) override;

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    std::optional<std::vector<std::shared_ptr<Component>>> m_texts;
};

} // namespace quorvent::scripts::functionString::functions
