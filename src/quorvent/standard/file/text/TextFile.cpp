/*
 * Answers lookups on a table whose rows the derived classes put into m_datas while they are
 * constructed or fed. The lookups go by row id through the map and then by column through the row
 * itself. Rows are handed out as pointers into the map, so they last no longer than the table. The
 * list of column names is either set by the derived class or gathered from the rows on first
 * request.
 */
#include "quorvent/standard/file/text/TextFile.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::file::text {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

TextFile::TextFile(std::string columnIdName) : m_columnIdName(std::move(columnIdName)) {}

bool TextFile::isLineExist(std::string_view id) const {
    return m_datas.contains(id);
}

// Asks the rows and not the header: a CSV table with a header but no rows has no column here,
// though getColumnsName lists them.
bool TextFile::isColumnExist(std::string_view column) const {
    return std::any_of(m_datas.begin(), m_datas.end(), [&](const auto& row) { return row.second.contains(column); });
}

const TextFile::Row* TextFile::getRow(std::string_view id) const {
    const auto found = m_datas.find(id);
    return found == m_datas.end() ? nullptr : &found->second;
}

// The ids come in the map's text order, not in file order: "10" stands before "9".
std::vector<std::string> TextFile::getIds() const {
    std::vector<std::string> ids;
    ids.reserve(m_datas.size());
    for (const auto& row : m_datas) {
        ids.push_back(row.first);
    }
    return ids;
}

// Once gathered, the list is kept and never refreshed, so a table without a header must have all
// its rows before the first call.
const std::vector<std::string>& TextFile::getColumnsName() const {
    if (!m_columnsName) {
        std::vector<std::string> names{m_columnIdName};
        for (const auto& row : m_datas) {
            for (const std::string& column : row.second.columns()) {
                if (std::find(names.begin(), names.end(), column) == names.end()) {
                    names.push_back(column);
                }
            }
        }
        m_columnsName = std::move(names);
    }
    return *m_columnsName;
}

const std::string& TextFile::getColumnIdName() const {
    return m_columnIdName;
}

std::optional<std::map<std::string, std::string>> TextFile::getColumn(std::string_view column) const {
    if (!isColumnExist(column)) {
        return std::nullopt;
    }
    // Every row gets an entry, so the result has as many entries as the table has rows.
    std::map<std::string, std::string> cells;
    for (const auto& [id, row] : m_datas) {
        const std::string* text = row.find(column);
        cells.emplace(id, text == nullptr ? std::string() : *text);
    }
    return cells;
}

std::optional<std::string> TextFile::getCell(std::string_view id, std::string_view column) const {
    const Row* row = getRow(id);
    if (row == nullptr) {
        Monitoring::log(Criticality::error, formatText("TextFile - Can't get line : {}", id), "texfile");
        return std::nullopt;
    }
    const std::string* text = row->find(column);
    if (text == nullptr) {
        Monitoring::log(Criticality::error, formatText("TextFile - Can't get column : {}", column), "texfile");
        return std::nullopt;
    }
    return *text;
}

// An unknown column is logged and gives the same empty list as a search without a match. A row
// that lacks the column is passed over even when `text` is empty, so filtering on "" finds just
// the rows that hold the column with an empty text.
std::vector<const TextFile::Row*> TextFile::filter(std::string_view column, std::string_view text) const {
    std::vector<const Row*> rows;
    const auto& columns = getColumnsName();
    if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
        Monitoring::log(Criticality::info, formatText("there's no colum named \"{}\" in this file.", column), "text");
        return rows;
    }
    for (const auto& entry : m_datas) {
        const std::string* cell = entry.second.find(column);
        if (cell != nullptr && *cell == text) {
            rows.push_back(&entry.second);
        }
    }
    return rows;
}

} // namespace quorvent::standard::file::text
