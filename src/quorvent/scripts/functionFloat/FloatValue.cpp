/*
 * Stores a number that is set directly or parsed from a parameter's text.
 */
#include "quorvent/scripts/functionFloat/FloatValue.h"

#include "platform/ecma/NumberParse.h"

namespace quorvent::scripts::functionFloat {

void FloatValue::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
        return;
    }
    // Text without a number overwrites the former value with NaN, unlike BoolValue, which keeps
    // its value on bad text.
    m_value = platform::ecma::parseFloat(value.toText());
}

void FloatValue::setValue(double value) {
    m_value = value;
}

ScriptValue FloatValue::specificGetValue() const {
    return m_value;
}

void FloatValue::addNodeData(NodeData& data) const {
    FloatFunction::addNodeData(data);
    putField(data, "m_value", m_value);
}

} // namespace quorvent::scripts::functionFloat
