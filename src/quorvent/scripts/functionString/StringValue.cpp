#include "quorvent/scripts/functionString/StringValue.h"

#include <utility>

namespace quorvent::scripts::functionString {

void StringValue::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
        return;
    }
    m_value = operandOf(value);
}

void StringValue::setValue(std::optional<std::string> value) {
    m_value = std::move(value);
}

ScriptValue StringValue::specificGetValue() const {
    // Made from the text itself, with no optional copied on the way.
    return m_value ? ScriptValue(*m_value) : ScriptValue();
}

void StringValue::addNodeData(NodeData& data) const {
    StringFunction::addNodeData(data);
    putField(data, "m_value", m_value);
}

} // namespace quorvent::scripts::functionString
