#pragma once

#include "quorvent/standard/file/csv/DataCsv.h"
#include "quorvent/standard/file/text/TextFile.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvent::standard::file::text {

// A text table from CSV rows: the first row names the columns; rows with an empty id are left out and
// a later row replaces an earlier one with the same id.
class CsvText : public TextFile {
public:
    explicit CsvText(const csv::DataCsv& data);
    // A table with this header and no rows yet, for a reader that hands rows over as it reads them; `source`,
    // the file's name, is named in what is logged of the header.
    explicit CsvText(const csv::DataCsv::Row& header, std::string_view source = {});

    // Nothing when the header has no id column.
    void addRow(csv::DataCsv::Row cells);

private:
    void prepareDatas(const csv::DataCsv& data);
    void setHeader(const csv::DataCsv::Row& cells, std::string_view source = {});

    bool m_hasIdColumn = false;
    // The header's names sorted, each once, shared by every row.
    std::shared_ptr<const TextRow::Columns> m_rowColumns;
    // For each of m_rowColumns, the cell it is read from: the last of the header's cells of that name.
    std::vector<std::size_t> m_cellOf;
    // The id column's place in m_rowColumns.
    std::size_t m_idAt = 0;
};

} // namespace quorvent::standard::file::text
