#pragma once

#include "quorvent/standard/file/csv/DataCsv.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvent::standard::file::csv {

// Reads comma- or semicolon-separated text into rows and writes rows back. Cells may be quoted, with
// doubled quotes inside; a quoted cell may hold separators and line breaks. Separators that are not
// given are guessed from the text outside quoted cells.
class ParserCsv {
public:
    static constexpr char m_doubleQuote = '"';
    static constexpr std::string_view m_comma = ",";
    static constexpr std::string_view m_semicolon = ";";
    static constexpr std::string_view m_lineFeed = "\n";
    static constexpr std::string_view m_carriageReturn = "\r";

    // An absent or empty separator is guessed. A quoted cell without its closing quote runs to the end
    // of the text.
    DataCsv parseContent(std::string_view text, std::optional<std::string_view> rowSeparator = std::nullopt,
                         std::optional<std::string_view> columnSeparator = std::nullopt) const;
    // Every row as getMaxColumnNb fields, each row ending with the row separator. A cell holding a quote,
    // a separator, a comma, a semicolon or a line break is quoted; a gap is written as an empty cell.
    std::string createContent(const DataCsv& data, std::string_view rowSeparator = "\r\n",
                              std::string_view columnSeparator = ";") const;
    // ";" unless the first "," outside quotes comes before the first ";" (a separator in first position
    // does not count).
    std::string searchColumnSeparator(std::string_view text) const;
    // CR LF or CR when the first one outside quotes stands after the first character; LF otherwise.
    std::string searchRowSeparator(std::string_view text) const;
    char searchQuoteType(std::string_view text) const;
};

} // namespace quorvent::standard::file::csv
