/*
 * Turns CSV text into a table and a table back into text. Reading first settles the two
 * separators, given or guessed by a CsvLandmarks scan, then drains a CsvReader into a DataCsv.
 * Writing goes through the rows cell by cell and quotes those that would otherwise be read back
 * differently. The class keeps no state, so calls are independent of each other.
 */
#include "quorvent/standard/file/csv/ParserCsv.h"

#include "quorvent/standard/file/csv/CsvLandmarks.h"
#include "quorvent/standard/file/csv/CsvReader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvent::standard::file::csv {

namespace {

constexpr char quote = ParserCsv::m_doubleQuote;
constexpr std::size_t none = std::string_view::npos;

// Unquoted, a separator or line break would split the cell when read back, and a comma or semicolon
// could make the reader guess another column separator.
bool needsQuotes(std::string_view cell, std::string_view rowSeparator, std::string_view columnSeparator) {
    return cell.find(columnSeparator) != none || cell.find(rowSeparator) != none ||
           cell.find_first_of(",;\r\n") != none;
}

void writeCell(std::string& out, std::string_view cell, std::string_view rowSeparator,
               std::string_view columnSeparator) {
    // A quote in the cell forces quoting with each inner quote doubled, so a"b becomes "a""b".
    // Other cells have nothing to double and are wrapped as they are.
    if (cell.find(quote) != none) {
        out += quote;
        for (const char c : cell) {
            out += c;
            if (c == quote) {
                out += quote;
            }
        }
        out += quote;
    } else if (needsQuotes(cell, rowSeparator, columnSeparator)) {
        out += quote;
        out += cell;
        out += quote;
    } else {
        out += cell;
    }
}

} // namespace

DataCsv ParserCsv::parseContent(std::string_view text, std::optional<std::string_view> rowSeparator,
                                std::optional<std::string_view> columnSeparator) const {
    // An empty separator given by the caller counts as absent, because CsvReader could not advance
    // on it.
    const std::string column =
        columnSeparator && !columnSeparator->empty() ? std::string(*columnSeparator) : searchColumnSeparator(text);
    const std::string row =
        rowSeparator && !rowSeparator->empty() ? std::string(*rowSeparator) : searchRowSeparator(text);
    CsvReader reader(text, row, column);
    std::vector<DataCsv::Row> rows;
    while (auto read = reader.nextRow()) {
        rows.push_back(std::move(*read));
    }
    return DataCsv(std::move(rows));
}

std::string ParserCsv::createContent(const DataCsv& data, std::string_view rowSeparator,
                                     std::string_view columnSeparator) const {
    // Short rows are filled up to the widest one: {a, b} and {c} give "a;b\r\nc;\r\n" with the
    // default separators. When no row has a cell the width is 0 and nothing is written, not even
    // row separators.
    const auto maxColumn = static_cast<std::size_t>(data.getMaxColumnNb());
    std::string out;
    for (const DataCsv::Row& row : data.getData()) {
        for (std::size_t i = 0; i < maxColumn; ++i) {
            if (i < row.size() && row[i]) {
                writeCell(out, *row[i], rowSeparator, columnSeparator);
            }
            out += i + 1 >= maxColumn ? rowSeparator : columnSeparator;
        }
    }
    return out;
}

std::string ParserCsv::searchColumnSeparator(std::string_view text) const {
    CsvLandmarks landmarks(text);
    // The guess needs the whole text scanned, which the default count does in one call.
    landmarks.scan();
    return landmarks.columnSeparator();
}

std::string ParserCsv::searchRowSeparator(std::string_view text) const {
    CsvLandmarks landmarks(text);
    landmarks.scan();
    return landmarks.rowSeparator();
}

// The text is not examined: double quotes are the only kind handled.
char ParserCsv::searchQuoteType(std::string_view) const {
    return m_doubleQuote;
}

} // namespace quorvent::standard::file::csv
