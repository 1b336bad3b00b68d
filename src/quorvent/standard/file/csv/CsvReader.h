#pragma once

#include "quorvent/standard/file/csv/DataCsv.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::standard::file::csv {

// Reads CSV text one row at a time, so that a caller can spread a large text over several frames. Cells may
// be quoted, with doubled quotes inside; a quoted cell may hold separators and line breaks, and one without
// its closing quote runs to the end of the text. A text gives one row more than it has row separators.
class CsvReader {
public:
    // The text must outlive the reader.
    CsvReader(std::string_view text, std::string rowSeparator, std::string columnSeparator);

    // The next row; none once the text is used up.
    std::optional<DataCsv::Row> nextRow();
    bool finished() const { return m_finished; }
    // Characters read so far.
    std::size_t position() const { return m_at; }

private:
    DataCsv::Row takeRow();
    void readQuoted();
    void readPlain();
    void set(std::string cell);
    // The position of the separator at or after `at` (the end when none), remembered until the reading
    // passes it.
    std::size_t next(std::string_view separator, std::size_t& found, std::size_t at) const;

    std::string_view m_text;
    std::string m_rowSeparator;
    std::string m_columnSeparator;
    // None until first searched.
    std::size_t m_nextRow = std::string_view::npos;
    std::size_t m_nextColumn = std::string_view::npos;
    DataCsv::Row m_row;
    std::size_t m_at = 0;
    std::size_t m_column = 0;
    bool m_finished = false;
};

} // namespace quorvent::standard::file::csv
