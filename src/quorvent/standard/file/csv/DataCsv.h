#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::standard::file::csv {

// Rows of text cells as read from CSV. A row may hold gaps: cells never set, which read as none.
class DataCsv {
public:
    using Cell = std::optional<std::string>;
    using Row = std::vector<Cell>;

    explicit DataCsv(std::vector<Row> rows);

    void searchColumnNbMax();
    // Every row, an empty last one included.
    std::int32_t getRowNb() const;
    // Null when there is no such row.
    const Row* getRow(std::int32_t index) const;
    // The length of the longest row, gaps included.
    std::int32_t getMaxColumnNb() const;
    const std::vector<Row>& getData() const;
    // One cell per row: none where the row is shorter or has a gap.
    std::vector<Cell> getColumn(std::int32_t column) const;
    // "" outside the table, none for a gap.
    Cell getCell(std::int32_t row, std::int32_t column) const;

private:
    std::vector<Row> m_data;
    std::int32_t m_columnMax = 0;
};

} // namespace quorvent::standard::file::csv
