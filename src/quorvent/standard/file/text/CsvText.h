#pragma once

#include "quorvent/standard/file/csv/DataCsv.h"
#include "quorvent/standard/file/text/TextFile.h"

namespace quorvent::standard::file::text {

// A text table from CSV rows: the first row names the columns; rows with an empty id are left out and
// a later row replaces an earlier one with the same id.
class CsvText : public TextFile {
public:
    explicit CsvText(const csv::DataCsv& data);
    // A table with this header and no rows yet, for a reader that hands rows over as it reads them.
    explicit CsvText(const csv::DataCsv::Row& header);

    // Nothing when the header has no id column.
    void addRow(const csv::DataCsv::Row& cells);

private:
    void prepareDatas(const csv::DataCsv& data);
    void setHeader(const csv::DataCsv::Row& cells);

    bool m_hasIdColumn = false;
};

} // namespace quorvent::standard::file::text
