/*
 * Keeps a row as two parallel vectors, sorted column names and their texts, and finds a text by
 * binary search on the names.
 */
#include "quorvent/standard/file/text/TextRow.h"

#include <algorithm>
#include <stdexcept>

namespace quorvent::standard::file::text {

// Neither length nor order is checked: find takes a column's place in the names as the index into
// the texts.
TextRow::TextRow(std::shared_ptr<const Columns> columns, std::vector<std::string> texts)
    : m_columns(std::move(columns)), m_texts(std::move(texts)) {}

// The map is already sorted with unique names, as find needs.
TextRow::TextRow(const std::map<std::string, std::string, std::less<>>& cells) {
    auto columns = std::make_shared<Columns>();
    columns->reserve(cells.size());
    m_texts.reserve(cells.size());
    for (const auto& [column, text] : cells) {
        columns->push_back(column);
        m_texts.push_back(text);
    }
    m_columns = std::move(columns);
}

TextRow::TextRow(std::initializer_list<std::pair<const std::string, std::string>> cells)
    : TextRow(std::map<std::string, std::string, std::less<>>(cells)) {}

const std::string* TextRow::find(std::string_view column) const {
    const auto found = std::ranges::lower_bound(*m_columns, column, std::less<>());
    // lower_bound stops at the first name not less than the one sought: among Id and Name, "Label"
    // lands on Name and is turned down here.
    if (found == m_columns->end() || *found != column) {
        return nullptr;
    }
    return &m_texts[static_cast<std::size_t>(found - m_columns->begin())];
}

const std::string& TextRow::at(std::string_view column) const {
    const std::string* text = find(column);
    if (text == nullptr) {
        throw std::out_of_range("TextRow::at");
    }
    return *text;
}

bool TextRow::operator==(const TextRow& other) const {
    // Rows sharing one column vector skip the comparison of names.
    return m_texts == other.m_texts && (m_columns == other.m_columns || *m_columns == *other.m_columns);
}

} // namespace quorvent::standard::file::text
