#include "quorvent/standard/file/text/CsvText.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>

namespace quorvent::standard::file::text {

using platform::ecma::formatText;

CsvText::CsvText(const csv::DataCsv& data) {
    prepareDatas(data);
}

CsvText::CsvText(const csv::DataCsv::Row& header) {
    setHeader(header);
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

void CsvText::setHeader(const csv::DataCsv::Row& cells) {
    std::vector<std::string> header;
    header.reserve(cells.size());
    for (const auto& cell : cells) {
        header.push_back(cell.value_or(""));
    }
    m_hasIdColumn = std::find(header.begin(), header.end(), m_columnIdName) != header.end();
    m_columnsName = std::move(header);
    if (!m_hasIdColumn) {
        monitoring::Monitoring::log(
            monitoring::Criticality::warning,
            formatText("TextFile - The header has no column \"{}\", so the table has no rows.", m_columnIdName),
            "texfile");
    }
}

void CsvText::addRow(const csv::DataCsv::Row& cells) {
    if (!m_hasIdColumn) {
        return;
    }
    const std::vector<std::string>& header = *m_columnsName;
    Row row;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const bool present = c < cells.size() && cells[c];
        row.insert_or_assign(header[c], present ? *cells[c] : std::string());
    }
    std::string id = row.at(m_columnIdName);
    if (!id.empty()) {
        m_datas.insert_or_assign(std::move(id), std::move(row));
    }
}

} // namespace quorvent::standard::file::text
