/*
 * Holds parsed rows of unequal length and answers for rows, columns and cells by index, without
 * padding the rows. The width of the longest row is worked out at construction and kept, so asking
 * for it costs no pass over the data.
 */
#include "quorvent/standard/file/csv/DataCsv.h"

#include <utility>

namespace quorvent::standard::file::csv {

DataCsv::DataCsv(std::vector<Row> rows) : m_data(std::move(rows)) {
    searchColumnNbMax();
}

void DataCsv::searchColumnNbMax() {
    m_columnMax = 0;
    for (const Row& row : m_data) {
        m_columnMax = std::max(m_columnMax, static_cast<std::int32_t>(row.size()));
    }
}

std::int32_t DataCsv::getRowNb() const {
    return static_cast<std::int32_t>(m_data.size());
}

// The pointer leads into m_data, so it must not outlive this object.
const DataCsv::Row* DataCsv::getRow(std::int32_t index) const {
    if (index < 0 || index >= getRowNb()) {
        return nullptr;
    }
    return &m_data[static_cast<std::size_t>(index)];
}

std::int32_t DataCsv::getMaxColumnNb() const {
    return m_columnMax;
}

const std::vector<DataCsv::Row>& DataCsv::getData() const {
    return m_data;
}

std::vector<DataCsv::Cell> DataCsv::getColumn(std::int32_t column) const {
    std::vector<Cell> cells;
    cells.reserve(m_data.size());
    for (const Row& row : m_data) {
        const bool inside = column >= 0 && static_cast<std::size_t>(column) < row.size();
        cells.push_back(inside ? row[static_cast<std::size_t>(column)] : std::nullopt);
    }
    return cells;
}

// With rows {a, b} and {c}, cell (1, 1) reads as "" here, whereas getColumn(1) gives b and none.
DataCsv::Cell DataCsv::getCell(std::int32_t row, std::int32_t column) const {
    const Row* cells = getRow(row);
    if (cells == nullptr || column < 0 || static_cast<std::size_t>(column) >= cells->size()) {
        return std::string();
    }
    return (*cells)[static_cast<std::size_t>(column)];
}

} // namespace quorvent::standard::file::csv
