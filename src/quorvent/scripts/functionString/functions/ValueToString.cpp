/*
 * Keeps the given value as it is and converts it at each evaluation rather than when it is set, so
 * the text of a stored function can change between evaluations.
 */
#include "quorvent/scripts/functionString/functions/ValueToString.h"

namespace quorvent::scripts::functionString::functions {

void ValueToString::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
        return;
    }
    m_value = value;
}

ScriptValue ValueToString::specificGetValue() const {
    // A parameter set to null is reported as missing and gives the empty text, not "null".
    if (m_value.isNull()) {
        missingInput("m_value");
        return neutral();
    }
    return m_value.toText();
}

void ValueToString::addNodeData(NodeData& data) const {
    StringFunction::addNodeData(data);
    putField(data, "m_value", m_value);
}

} // namespace quorvent::scripts::functionString::functions
