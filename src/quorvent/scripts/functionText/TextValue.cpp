/*
 * Finds a row in a library's text table by file name and row id, and keeps it as a record of cells
 * by column name. The look-up runs from setParameter once none of the three texts is empty;
 * evaluation only returns the stored record.
 */
#include "quorvent/scripts/functionText/TextValue.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/text/TextFile.h"
#include "quorvent/standard/file/text/TextLibrary.h"

namespace quorvent::scripts::functionText {

namespace {

// Null does not count as empty, so a parameter set to null still lets the look-up run.
bool isEmpty(const std::optional<std::string>& text) {
    return text && text->empty();
}

} // namespace

// The value starts as an empty record, not null: before a look-up, a reader finds a row without
// columns.
TextValue::TextValue(const standard::file::text::TextLibrary* library)
    : m_value(std::make_shared<const ScriptValue::Record>()), m_textFile(""), m_lib(library), m_id(""), m_column("") {}

void TextValue::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index < 0 || index > 2) {
        parametersError(index, value);
        return;
    }
    (index == 0 ? m_textFile : index == 1 ? m_id : m_column) = value.toNullableText();
    // The parameters may come in any order, and once all are given, each further change repeats
    // the look-up. The column only takes part in this check, since the whole row is stored.
    if (!isEmpty(m_textFile) && !isEmpty(m_id) && !isEmpty(m_column)) {
        lookUp();
    }
}

std::string TextValue::toString() const {
    return "txt:" + m_textFile.value_or("null") + ":" + m_id.value_or("null");
}

ScriptValue TextValue::specificGetValue() const {
    return m_value;
}

void TextValue::lookUp() {
    const std::string file = m_textFile.value_or("null");
    // Having no library is handled like an unknown file, and a null file name is looked up as
    // "null".
    const auto table = m_lib != nullptr ? m_lib->get(file).as<standard::file::text::TextFile>() : nullptr;
    if (table == nullptr) {
        monitoring::Monitoring::log(
            monitoring::Criticality::error,
            platform::ecma::formatText("TextFile {} not found in library. Setting value to null.",
                                       platform::ecma::inQuotes(file)),
            "script", "text", "");
        // Dropping the old record keeps a changed file name from still showing the previous file's
        // row.
        m_value.reset();
        return;
    }
    const auto* row = table->getRow(m_id.value_or("null"));
    // Unlike an unknown file, an unknown row gives null without a log entry.
    if (row == nullptr) {
        m_value.reset();
        return;
    }
    // Each look-up fills a new record, so one handed out earlier keeps its contents.
    auto record = std::make_shared<ScriptValue::Record>();
    const auto& columns = row->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        record->emplace(columns[i], row->texts()[i]);
    }
    m_value = std::move(record);
}

void TextValue::addNodeData(NodeData& data) const {
    Component::addNodeData(data);
    putField(data, "m_value", m_value);
    putField(data, "m_textFile", m_textFile);
    if (m_lib != nullptr) {
        // Only the presence of the library is recorded, by a fixed text in place of its contents.
        putField(data, "m_lib", "[object TextLibrary]");
    }
    putField(data, "m_id", m_id);
    putField(data, "m_column", m_column);
}

} // namespace quorvent::scripts::functionText
