/*
 * Holds one integer that is set either from a parameter's text or directly, and returns it at
 * evaluation.
 */
#include "quorvent/scripts/functionInt/IntValue.h"

#include "quorvent/standard/file/configuration/ParamValue.h"

namespace quorvent::scripts::functionInt {

void IntValue::setParameter(std::int32_t index, const ScriptValue& value) {
    // An index other than 0 is treated like a text without an integer, so both end in the same
    // error and leave m_value as it was.
    const auto number = index == 0 ? standard::file::configuration::ParamValue::toInt(value.toText()) : std::nullopt;
    if (!number) {
        parametersError(index, value);
        return;
    }
    m_value = *number;
}

void IntValue::setValue(std::int32_t value) {
    m_value = value;
}

ScriptValue IntValue::specificGetValue() const {
    return m_value;
}

void IntValue::addNodeData(NodeData& data) const {
    IntFunction::addNodeData(data);
    putField(data, "m_value", m_value);
}

} // namespace quorvent::scripts::functionInt
