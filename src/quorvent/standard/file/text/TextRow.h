#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvent::standard::file::text {

// One row of a text table: its texts by column name. The column names are shared by the rows that have
// the same ones (every row of a CSV table), so that a row is one vector of texts.
class TextRow {
public:
    // Sorted, each name once.
    using Columns = std::vector<std::string>;

    // texts[i] is the text of (*columns)[i].
    TextRow(std::shared_ptr<const Columns> columns, std::vector<std::string> texts);
    // A row with column names of its own.
    explicit TextRow(const std::map<std::string, std::string, std::less<>>& cells);
    TextRow(std::initializer_list<std::pair<const std::string, std::string>> cells);

    // Null when the row has no such column.
    const std::string* find(std::string_view column) const;
    bool contains(std::string_view column) const { return find(column) != nullptr; }
    // Throws std::out_of_range when the row has no such column.
    const std::string& at(std::string_view column) const;

    const Columns& columns() const { return *m_columns; }
    const std::vector<std::string>& texts() const { return m_texts; }

    // Same columns with the same texts, wherever the names are kept.
    bool operator==(const TextRow& other) const;

private:
    std::shared_ptr<const Columns> m_columns;
    std::vector<std::string> m_texts;
};

} // namespace quorvent::standard::file::text
