#include "quorvent/standard/file/text/CsvText.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>

namespace quorvent::standard::file::text {

CsvText::CsvText(const csv::DataCsv& data) {
    prepareDatas(data);
}

void CsvText::prepareDatas(const csv::DataCsv& data) {
    const auto& rows = data.getData();
    if (rows.empty()) {
        return;
    }
    std::vector<std::string> header;
    header.reserve(rows.front().size());
    for (const auto& cell : rows.front()) {
        header.push_back(cell.value_or(""));
    }
    m_columnsName = header;
    if (std::find(header.begin(), header.end(), m_columnIdName) == header.end()) {
        monitoring::Monitoring::log(monitoring::Criticality::warning,
                                    "TextFile - The header has no column \"" + m_columnIdName +
                                        "\", so the table has no rows.",
                                    "texfile");
        return;
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        Row row;
        for (std::size_t c = 0; c < header.size(); ++c) {
            const bool present = c < rows[r].size() && rows[r][c];
            row.insert_or_assign(header[c], present ? *rows[r][c] : std::string());
        }
        std::string id = row.at(m_columnIdName);
        if (!id.empty()) {
            m_datas.insert_or_assign(std::move(id), std::move(row));
        }
    }
}

} // namespace quorvent::standard::file::text
