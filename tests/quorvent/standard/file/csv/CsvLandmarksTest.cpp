/*
 * Checks that reading CSV text piece by piece gives the same answer as reading it at once. One
 * test runs the separator search in small slices, the other pulls rows one by one from a reader,
 * and both compare with the whole-text result over the same shared texts.
 */
#include "quorvent/standard/file/csv/CsvLandmarks.h"
#include "quorvent/standard/file/csv/CsvReader.h"
#include "quorvent/standard/file/csv/ParserCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvent::standard::file::csv {
namespace {

// Texts whose separators are found only past quoted cells, doubled quotes and line breaks.
const std::vector<std::string> texts{
    "a;b,c\r\nd", "\"x;\"\"y\"\"\r\n\",z,w\nv", ",;x\ry", "\"\"\"\",\";\"\n", "",
};

TEST(CsvLandmarksTest, ScanningInSlicesFindsWhatOneScanFinds) {
    for (const std::string& text : texts) {
        CsvLandmarks whole(text);
        whole.scan();
        for (std::size_t slice : {1u, 2u, 3u, 7u}) {
            CsvLandmarks sliced(text);
            int steps = 0;
            while (!sliced.scan(slice)) {
                ++steps;
                // Turns a scan that stops advancing into a failed test instead of an endless loop.
                ASSERT_LT(steps, 100);
            }
            EXPECT_EQ(sliced.columnSeparator(), whole.columnSeparator()) << text << " / " << slice;
            EXPECT_EQ(sliced.rowSeparator(), whole.rowSeparator()) << text << " / " << slice;
        }
    }
}

TEST(CsvReaderTest, RowsReadOneByOneAreTheRowsOfTheWholeText) {
    const ParserCsv parser;
    for (const std::string& text : texts) {
        const DataCsv whole = parser.parseContent(text);
        CsvReader reader(text, parser.searchRowSeparator(text), parser.searchColumnSeparator(text));
        std::vector<DataCsv::Row> rows;
        while (auto row = reader.nextRow()) {
            rows.push_back(*row);
        }
        // An empty answer from nextRow must mean that the text ran out, so the position has to
        // stand at its end as well.
        EXPECT_TRUE(reader.finished());
        EXPECT_EQ(reader.position(), text.size());
        EXPECT_EQ(rows, whole.getData()) << text;
    }
}

} // namespace
} // namespace quorvent::standard::file::csv
