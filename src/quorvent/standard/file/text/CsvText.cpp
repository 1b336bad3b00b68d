/*
 * Turns CSV rows into the keyed table that TextFile answers from. The header has to come first: it
 * fixes the sorted column list the rows share and, for each column, the cell to read. Each later
 * row is rearranged through that mapping, so its texts line up with the sorted names.
 */
#include "quorvent/standard/file/text/CsvText.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <map>
#include <string_view>
#include <utility>

namespace quorvent::standard::file::text {

using platform::ecma::formatText;

CsvText::CsvText(const csv::DataCsv& data) {
    prepareDatas(data);
}

CsvText::CsvText(const csv::DataCsv::Row& header, std::string_view source) {
    setHeader(header, source);
}

void CsvText::prepareDatas(const csv::DataCsv& data) {
    const auto& rows = data.getData();
    if (rows.empty()) {
        return;
    }
    setHeader(rows.front());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        addRow(rows[r]);
    }
}

void CsvText::setHeader(const csv::DataCsv::Row& cells, std::string_view source) {
    std::vector<std::string> header;
    header.reserve(cells.size());
    for (const auto& cell : cells) {
        header.push_back(cell.value_or(""));
    }
    // The last cell of a name wins, as it would by writing the cells in turn under their names.
    std::map<std::string_view, std::size_t> cellOf;
    for (std::size_t c = 0; c < header.size(); ++c) {
        cellOf.insert_or_assign(header[c], c);
    }
    // The map yields the names in sorted order, which TextRow::find needs for its binary search. A
    // header of Name, Id, Name gives the columns Id and Name, read from cells 1 and 2, with m_idAt
    // at 0.
    auto columns = std::make_shared<TextRow::Columns>();
    for (const auto& [name, cell] : cellOf) {
        if (name == m_columnIdName) {
            m_idAt = columns->size();
        }
        columns->emplace_back(name);
        m_cellOf.push_back(cell);
    }
    m_rowColumns = std::move(columns);
    m_hasIdColumn = cellOf.contains(m_columnIdName);
    m_columnsName = std::move(header);
    if (!m_hasIdColumn) {
        monitoring::Monitoring::log(
            monitoring::Criticality::warning,
            formatText("TextFile - The header{} has no column \"{}\", so the table has no rows.",
                       source.empty() ? std::string() : " of " + platform::ecma::inQuotes(source), m_columnIdName),
            "texfile");
    }
}

void CsvText::addRow(csv::DataCsv::Row cells) {
    if (!m_hasIdColumn) {
        return;
    }
    std::vector<std::string> texts;
    texts.reserve(m_cellOf.size());
    for (const std::size_t c : m_cellOf) {
        // Moving is possible because m_cellOf holds a cell index at most once. A row shorter than
        // the header, or a cell without a value, gives "".
        texts.push_back(c < cells.size() && cells[c] ? std::move(*cells[c]) : std::string());
    }
    // A copy, because the id stays in the row under its own column as well as becoming the key.
    std::string id = texts[m_idAt];
    if (!id.empty()) {
        m_datas.insert_or_assign(std::move(id), Row(m_rowColumns, std::move(texts)));
    }
}

} // namespace quorvent::standard::file::text
