// Reads any text as CSV, with guessed and with given separators. A table of non-empty cells in rows of
// one length must read back as it was written.
#include "quorvent/standard/file/csv/ParserCsv.h"
#include "quorvent/standard/file/text/CsvText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using quorvent::standard::file::csv::DataCsv;
using quorvent::standard::file::csv::ParserCsv;

bool rectangularWithoutEmptyCells(const std::vector<DataCsv::Row>& rows) {
    for (const auto& row : rows) {
        if (row.empty() || row.size() != rows.front().size()) {
            return false;
        }
        for (const auto& cell : row) {
            if (!cell || cell->empty()) {
                return false;
            }
        }
    }
    return !rows.empty();
}

void checkRoundTrip(const ParserCsv& parser, std::vector<DataCsv::Row> rows, std::string_view rowSeparator) {
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    if (!rectangularWithoutEmptyCells(rows)) {
        return;
    }
    const std::string text = parser.createContent(DataCsv(rows), rowSeparator);
    std::vector<DataCsv::Row> read = parser.parseContent(text).getData();
    read.pop_back();
    if (read != rows) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParserCsv parser;
    const DataCsv guessed = parser.parseContent(text);
    quorvent::standard::file::text::CsvText table(guessed);
    table.getColumnsName();
    checkRoundTrip(parser, guessed.getData(), "\r\n");
    checkRoundTrip(parser, guessed.getData(), "\n");
    if (size >= 2) {
        const DataCsv given = parser.parseContent(text.substr(2), text.substr(0, 1), text.substr(1, 1));
        parser.createContent(given, text.substr(0, 1), text.substr(1, 1));
    }
    return 0;
}
