/*
 * Cuts CSV text into rows, one per call of nextRow, which looks at the character at m_at and hands
 * over to the quoted or plain reading or steps over a separator. Cells gather in m_row at index
 * m_column until a row separator or the end of the text releases the row. Both separators must be
 * non-empty, since an empty one would match without moving m_at.
 */
#include "quorvent/standard/file/csv/CsvReader.h"

#include "quorvent/standard/file/csv/ParserCsv.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::file::csv {

namespace {

constexpr char quote = ParserCsv::m_doubleQuote;
constexpr std::size_t none = std::string_view::npos;

std::string undoubled(std::string_view quoted) {
    std::string cell;
    cell.reserve(quoted.size());
    for (std::size_t at = 0; at < quoted.size(); ++at) {
        cell += quoted[at];
        if (quoted[at] == quote && at + 1 < quoted.size() && quoted[at + 1] == quote) {
            ++at;
        }
    }
    return cell;
}

} // namespace

CsvReader::CsvReader(std::string_view text, std::string rowSeparator, std::string columnSeparator)
    : m_text(text), m_rowSeparator(std::move(rowSeparator)), m_columnSeparator(std::move(columnSeparator)) {}

std::optional<DataCsv::Row> CsvReader::nextRow() {
    if (m_finished) {
        return std::nullopt;
    }
    while (m_at < m_text.size()) {
        const std::string_view rest = m_text.substr(m_at);
        if (rest.front() == quote) {
            readQuoted();
        } else if (rest.starts_with(m_columnSeparator)) {
            m_at += m_columnSeparator.size();
            // Only the column moves here. A separator that opens a row leaves column 0 unset, so
            // ";a" gives a gap and then "a", while "a;" gives a single cell.
            ++m_column;
            // Two one-character separators in a row hold an empty cell.
            if (m_columnSeparator.size() == 1 && m_at < m_text.size() && m_text[m_at] == m_columnSeparator[0]) {
                set(std::string());
            }
        } else if (rest.starts_with(m_rowSeparator)) {
            m_at += m_rowSeparator.size();
            m_column = 0;
            return takeRow();
        } else {
            readPlain();
        }
    }
    // What follows the last row separator is still a row, even when empty: "a\n" gives "a" and
    // then a row without cells.
    m_finished = true;
    return takeRow();
}

DataCsv::Row CsvReader::takeRow() {
    DataCsv::Row row = std::move(m_row);
    // Rows of a table are mostly as wide as the last one.
    m_row = {};
    m_row.reserve(row.size());
    return row;
}

void CsvReader::readQuoted() {
    // Pairs of quotes are skipped until a single one is found. In "a""b" the quote at 2 is
    // followed by one at 3, so the search goes on from 4 and closes at 5.
    std::size_t closing = m_text.find(quote, m_at + 1);
    while (closing != none && closing + 1 < m_text.size() && m_text[closing + 1] == quote) {
        closing = m_text.find(quote, closing + 2);
    }
    const std::size_t end = closing == none ? m_text.size() : closing;
    set(undoubled(m_text.substr(m_at + 1, end - m_at - 1)));
    m_at = closing == none ? m_text.size() : closing + 1;
}

void CsvReader::readPlain() {
    const std::size_t end =
        std::min({next(m_columnSeparator, m_nextColumn, m_at), next(m_rowSeparator, m_nextRow, m_at), m_text.size()});
    set(std::string(m_text.substr(m_at, end - m_at)));
    m_at = end;
}

std::size_t CsvReader::next(std::string_view separator, std::size_t& found, std::size_t at) const {
    // Once a separator is known to be absent from the rest, the end of the text stands for it.
    if (found == none || found < at) {
        found = std::min(m_text.find(separator, at), m_text.size());
    }
    return found;
}

void CsvReader::set(std::string cell) {
    if (m_row.size() <= m_column) {
        m_row.resize(m_column + 1);
    }
    m_row[m_column] = std::move(cell);
}

} // namespace quorvent::standard::file::csv
