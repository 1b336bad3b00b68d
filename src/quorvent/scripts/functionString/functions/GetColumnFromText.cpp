/*
 * Evaluates a table row and a column name, then looks the name up in the row's record. An input
 * that cannot be read gives the neutral empty text, whereas a null row, a null name or an unknown
 * column gives null.
 */
#include "quorvent/scripts/functionString/functions/GetColumnFromText.h"

#include "quorvent/scripts/functionText/TextValue.h"

#include <utility>

namespace quorvent::scripts::functionString::functions {

GetColumnFromText::GetColumnFromText(std::shared_ptr<functionText::TextValue> text,
                                     std::shared_ptr<StringFunction> columnName)
    : m_text(std::move(text)), m_columName(std::move(columnName)) {}

void GetColumnFromText::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index == 0) {
        m_text = value.objectAs<functionText::TextValue>();
    } else if (index == 1) {
        m_columName = value.objectAs<StringFunction>();
    } else {
        parametersError(index, value);
    }
}

ScriptValue GetColumnFromText::specificGetValue() const {
    const auto row = readInput(m_text, "m_text");
    // The column is read only after the row, so a missing row ends the evaluation before the
    // column function runs.
    const auto column = row ? readInput(m_columName, "m_columName") : std::nullopt;
    if (!column) {
        return neutral();
    }
    const auto cells = row->asRecord();
    const auto name = operandOf(*column);
    // The row can be null even with its input set, as a TextValue gives null after looking up an
    // unknown file or row.
    if (!cells || !name) {
        return nullptr;
    }
    const auto cell = cells->find(*name);
    // A cell that itself holds null gives the same result as an absent column.
    return cell != cells->end() ? ScriptValue(cell->second.toNullableText()) : ScriptValue();
}

void GetColumnFromText::addNodeData(NodeData& data) const {
    StringFunction::addNodeData(data);
    putField(data, "m_text", m_text);
    putField(data, "m_columName", m_columName);
}

} // namespace quorvent::scripts::functionString::functions
