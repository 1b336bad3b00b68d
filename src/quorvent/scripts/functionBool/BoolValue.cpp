/*
 * Stores a truth that comes from a strictly checked text parameter or directly from code.
 */
#include "quorvent/scripts/functionBool/BoolValue.h"

namespace quorvent::scripts::functionBool {

void BoolValue::setParameter(std::int32_t index, const ScriptValue& value) {
    const std::string* text = index == 0 ? value.asText() : nullptr;
    if (text == nullptr || (*text != "true" && *text != "false")) {
        parametersError(index, value);
        return;
    }
    // The check above leaves two possible texts, so anything other than "true" here is "false";
    // "True" was already rejected as an error.
    m_value = *text == "true";
}

void BoolValue::setValue(bool value) {
    m_value = value;
}

ScriptValue BoolValue::specificGetValue() const {
    return m_value;
}

void BoolValue::addNodeData(NodeData& data) const {
    BoolFunction::addNodeData(data);
    putField(data, "m_value", m_value);
}

} // namespace quorvent::scripts::functionBool
