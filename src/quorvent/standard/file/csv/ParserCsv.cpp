#include "quorvent/standard/file/csv/ParserCsv.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvent::standard::file::csv {

namespace {

constexpr char quote = ParserCsv::m_doubleQuote;
constexpr std::size_t none = std::string_view::npos;

// Where the first comma, semicolon, CR LF and CR stand outside quoted cells. A quote opens a quoted
// cell only where a cell can begin, as the reader sees it.
struct Landmarks {
    std::size_t comma = none;
    std::size_t semicolon = none;
    std::size_t crLf = none;
    std::size_t cr = none;

    explicit Landmarks(std::string_view text) {
        bool quoted = false;
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            if (quoted) {
                if (c == quote && at + 1 < text.size() && text[at + 1] == quote) {
                    ++at;
                } else if (c == quote) {
                    quoted = false;
                }
                continue;
            }
            if (c == quote && (at == 0 || std::string_view(",;\r\n").find(text[at - 1]) != none)) {
                quoted = true;
            } else if (c == ',') {
                comma = std::min(comma, at);
            } else if (c == ';') {
                semicolon = std::min(semicolon, at);
            } else if (c == '\r') {
                cr = std::min(cr, at);
                if (at + 1 < text.size() && text[at + 1] == '\n') {
                    crLf = std::min(crLf, at);
                }
            }
        }
    }
};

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

// The position of `separator` at or after `from`, remembered until the reading passes it.
class NextSeparator {
public:
    NextSeparator(std::string_view text, std::string_view separator) : m_text(text), m_separator(separator) {}

    std::size_t from(std::size_t at) {
        if (m_found == none ? !m_exhausted : m_found < at) {
            m_found = m_text.find(m_separator, at);
            m_exhausted = m_found == none;
        }
        return m_found;
    }

private:
    std::string_view m_text;
    std::string_view m_separator;
    std::size_t m_found = none;
    bool m_exhausted = false;
};

class Reader {
public:
    Reader(std::string_view text, std::string_view rowSeparator, std::string_view columnSeparator)
        : m_text(text), m_rowSeparator(rowSeparator), m_columnSeparator(columnSeparator),
          m_nextRow(text, rowSeparator), m_nextColumn(text, columnSeparator) {}

    std::vector<DataCsv::Row> read() {
        while (m_at < m_text.size()) {
            const std::string_view rest = m_text.substr(m_at);
            if (rest.front() == quote) {
                readQuoted();
            } else if (rest.starts_with(m_columnSeparator)) {
                m_at += m_columnSeparator.size();
                ++m_column;
                // Two one-character separators in a row hold an empty cell.
                if (m_columnSeparator.size() == 1 && m_at < m_text.size() && m_text[m_at] == m_columnSeparator[0]) {
                    set(std::string());
                }
            } else if (rest.starts_with(m_rowSeparator)) {
                m_at += m_rowSeparator.size();
                m_rows.emplace_back();
                m_column = 0;
            } else {
                readPlain();
            }
        }
        return std::move(m_rows);
    }

private:
    void readQuoted() {
        std::size_t closing = m_text.find(quote, m_at + 1);
        while (closing != none && closing + 1 < m_text.size() && m_text[closing + 1] == quote) {
            closing = m_text.find(quote, closing + 2);
        }
        const std::size_t end = closing == none ? m_text.size() : closing;
        set(undoubled(m_text.substr(m_at + 1, end - m_at - 1)));
        m_at = closing == none ? m_text.size() : closing + 1;
    }

    void readPlain() {
        const std::size_t end = std::min({m_nextColumn.from(m_at), m_nextRow.from(m_at), m_text.size()});
        set(std::string(m_text.substr(m_at, end - m_at)));
        m_at = end;
    }

    void set(std::string cell) {
        DataCsv::Row& row = m_rows.back();
        if (row.size() <= m_column) {
            row.resize(m_column + 1);
        }
        row[m_column] = std::move(cell);
    }

    std::string_view m_text;
    std::string_view m_rowSeparator;
    std::string_view m_columnSeparator;
    NextSeparator m_nextRow;
    NextSeparator m_nextColumn;
    std::vector<DataCsv::Row> m_rows{DataCsv::Row()};
    std::size_t m_at = 0;
    std::size_t m_column = 0;
};

// Unquoted, a separator or line break would split the cell when read back, and a comma or semicolon
// could make the reader guess another column separator.
bool needsQuotes(std::string_view cell, std::string_view rowSeparator, std::string_view columnSeparator) {
    return cell.find(columnSeparator) != none || cell.find(rowSeparator) != none ||
           cell.find_first_of(",;\r\n") != none;
}

void writeCell(std::string& out, std::string_view cell, std::string_view rowSeparator,
               std::string_view columnSeparator) {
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
    const std::string column = columnSeparator && !columnSeparator->empty() ? std::string(*columnSeparator)
                                                                             : searchColumnSeparator(text);
    const std::string row =
        rowSeparator && !rowSeparator->empty() ? std::string(*rowSeparator) : searchRowSeparator(text);
    return DataCsv(Reader(text, row, column).read());
}

std::string ParserCsv::createContent(const DataCsv& data, std::string_view rowSeparator,
                                     std::string_view columnSeparator) const {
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
    const Landmarks first(text);
    if (first.comma == none || first.comma == 0) {
        return std::string(m_semicolon);
    }
    if (first.semicolon == none || first.semicolon == 0) {
        return std::string(m_comma);
    }
    return std::string(first.comma < first.semicolon ? m_comma : m_semicolon);
}

std::string ParserCsv::searchRowSeparator(std::string_view text) const {
    const Landmarks first(text);
    if (first.crLf != none && first.crLf >= 1) {
        return std::string(m_carriageReturn) + std::string(m_lineFeed);
    }
    if (first.cr != none && first.cr >= 1) {
        return std::string(m_carriageReturn);
    }
    return std::string(m_lineFeed);
}

char ParserCsv::searchQuoteType(std::string_view) const {
    return m_doubleQuote;
}

} // namespace quorvent::standard::file::csv
