#pragma once

#include "quorvent/scripts/functionString/StringFunction.h"
#include "quorvent/scripts/functionText/Fwd.h"

#include <cstdint>
#include <memory>

namespace quorvent::scripts::functionString::functions {

// One cell of a text-table row: the row of a text value (index 0) in the column a text function names
// (index 1); null when the row is missing or lacks the column.
class GetColumnFromText : public StringFunction {
public:
    explicit GetColumnFromText(std::shared_ptr<functionText::TextValue> text = nullptr,
                               std::shared_ptr<StringFunction> columnName = nullptr);

    void setParameter(std::int32_t index, const ScriptValue& value) override;

protected:
    ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

    std::shared_ptr<functionText::TextValue> m_text;
    std::shared_ptr<StringFunction> m_columName;
};

} // namespace quorvent::scripts::functionString::functions
