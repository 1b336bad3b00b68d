#pragma once

#include "quorvent/standard/file/text/TextRow.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::file::text {

// A keyed table of texts: rows found by the text of their id column ("Id" by default), each row giving
// texts by column name. Read-only once built.
class TextFile {
public:
    using Row = TextRow;

    static constexpr std::string_view m_defaultColumnId = "Id";

    explicit TextFile(std::string columnIdName = std::string(m_defaultColumnId));
    virtual ~TextFile() = default;

    bool isLineExist(std::string_view id) const;
    // Whether some row holds the column.
    bool isColumnExist(std::string_view column) const;
    // Null when no row has the id.
    const Row* getRow(std::string_view id) const;
    std::vector<std::string> getIds() const;
    // The header of a CSV table; otherwise the id column, then every other column in the order met.
    const std::vector<std::string>& getColumnsName() const;
    const std::string& getColumnIdName() const;
    // Row id to the row's text in the column ("" where a row lacks it); none when no row holds it.
    std::optional<std::map<std::string, std::string>> getColumn(std::string_view column) const;
    // A missing row or column is logged and gives none.
    std::optional<std::string> getCell(std::string_view id, std::string_view column) const;
    // The rows whose text in the column is exactly `text`.
    std::vector<const Row*> filter(std::string_view column, std::string_view text) const;

protected:
    std::map<std::string, Row, std::less<>> m_datas;
    // Built on first request when the table was not given one.
    mutable std::optional<std::vector<std::string>> m_columnsName;
    std::string m_columnIdName;
};

} // namespace quorvent::standard::file::text
