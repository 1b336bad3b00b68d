/*
 * Keeps an array of value functions and evaluates them in order each time, so the joined text
 * follows their current values.
 */
#include "quorvent/scripts/functionString/functions/StringConcat.h"

#include <string>

namespace quorvent::scripts::functionString::functions {

void StringConcat::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index != 0) {
        parametersError(index, value);
        return;
    }
    m_texts = value.objectsAs<Component>();
}

ScriptValue StringConcat::specificGetValue() const {
    // Only an array that is not set counts as missing; an empty one gives the empty text without a
    // report.
    if (!m_texts) {
        missingInput("m_texts");
        return neutral();
    }
    std::string text;
    for (const auto& element : *m_texts) {
        // The values "a", null and "b" give "anullb".
        text += element ? element->getValue().toText() : "null";
    }
    return text;
}

void StringConcat::addNodeData(NodeData& data) const {
    StringFunction::addNodeData(data);
    if (m_texts) {
        putField(data, "m_texts", ScriptValue::Array(m_texts->begin(), m_texts->end()));
    }
}

} // namespace quorvent::scripts::functionString::functions
