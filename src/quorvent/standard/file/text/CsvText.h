#pragma once

#include "quorvent/standard/file/csv/DataCsv.h"
#include "quorvent/standard/file/text/TextFile.h"

namespace quorvent::standard::file::text {

// A text table from CSV rows: the first row names the columns; rows with an empty id are left out and
// a later row replaces an earlier one with the same id.
class CsvText : public TextFile {
public:
    explicit CsvText(const csv::DataCsv& data);

private:
    void prepareDatas(const csv::DataCsv& data);
};

} // namespace quorvent::standard::file::text
