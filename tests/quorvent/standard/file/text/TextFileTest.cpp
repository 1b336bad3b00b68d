/*
 * Checks the text tables that CSV and JSON documents are turned into. CsvText takes column names
 * from the header row and JsonText from the members of each row object, but both answer the same
 * lookups by id and column. Rows that can't be keyed or read are left out, and failed cell lookups
 * are logged. TextLibrary keeps such tables by name and passes lookups on to them.
 */
#include "quorvent/standard/file/text/CsvText.h"
#include "quorvent/standard/file/text/JsonText.h"
#include "quorvent/standard/file/text/TextLibrary.h"

#include "quorvent/standard/file/csv/ParserCsv.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::file::text {
namespace {

using Row = TextFile::Row;
using Names = std::vector<std::string>;

CsvText csvTable(std::string_view text) {
    return CsvText(csv::ParserCsv().parseContent(text));
}

JsonText jsonTable(std::string_view text) {
    // Gone when the helper returns, so the table must not refer back to it.
    json::DataRepository data;
    EXPECT_TRUE(data.load(text));
    return JsonText(data);
}

class Texts : public testing::Test {
protected:
    // The row without an id is dropped. The second "a" replaces the first as a whole: its missing
    // "fr" cell reads as "", and "Salut" from the earlier row is not kept.
    Texts() : table(csvTable("Id;en;fr\r\na;Hi;Salut\r\n;x;y\r\na;Hey\r\n")) {}

    // Declared before the table, so it already exists while the table is built and the check for
    // an empty log covers that too.
    testsupport::RecordingLog log;
    CsvText table;
};

TEST_F(Texts, RowsAreKeyedByIdAndFilledToTheHeader) {
    EXPECT_EQ(table.getIds(), Names{"a"});
    ASSERT_NE(table.getRow("a"), nullptr);
    EXPECT_EQ(*table.getRow("a"), (Row{{"Id", "a"}, {"en", "Hey"}, {"fr", ""}}));
    EXPECT_EQ(table.getColumnsName(), (Names{"Id", "en", "fr"}));
    EXPECT_EQ(table.getColumnIdName(), "Id");
    EXPECT_TRUE(table.isLineExist("a"));
    EXPECT_FALSE(table.isLineExist("A"));
    EXPECT_TRUE(table.isColumnExist("fr"));
    EXPECT_EQ(table.getRow("b"), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(Texts, ColumnsAndCells) {
    EXPECT_EQ(table.getColumn("fr"), (std::map<std::string, std::string>{{"a", ""}}));
    EXPECT_EQ(table.getColumn("de"), std::nullopt);
    EXPECT_EQ(table.getCell("a", "en"), "Hey");
    EXPECT_EQ(table.getCell("b", "en"), std::nullopt);
    EXPECT_TRUE(log.contains("error", "TextFile - Can't get line : b"));
    EXPECT_EQ(table.getCell("a", "de"), std::nullopt);
    EXPECT_TRUE(log.contains("error", "TextFile - Can't get column : de"));
    EXPECT_EQ(log.entries().at(0).flag1, "texfile");
}

TEST_F(Texts, Filter) {
    const auto rows = table.filter("en", "Hey");
    ASSERT_EQ(rows.size(), 1u);
    // The filter hands out the table's own rows, not copies, so the same pointer is expected.
    EXPECT_EQ(rows[0], table.getRow("a"));
    EXPECT_TRUE(table.filter("en", "hey").empty());
    EXPECT_TRUE(table.filter("de", "x").empty());
    // An unknown column is reported as information, not as an error, and matches no row.
    EXPECT_TRUE(log.contains("info", "there's no colum named \"de\" in this file."));
}

TEST(CsvText, OnlyAHeader) {
    const CsvText table = csvTable("Id;en");
    EXPECT_TRUE(table.getIds().empty());
    EXPECT_EQ(table.getColumnsName(), (Names{"Id", "en"}));
    // With no rows the answer is false even for a column that getColumnsName lists, so this is no
    // check of the header.
    EXPECT_FALSE(table.isColumnExist("en"));
}

TEST(CsvText, AColumnNamedTwiceReadsItsLastCell) {
    const CsvText table = csvTable("Id;en;en\na;x;y\nb;z\n");
    EXPECT_EQ(*table.getRow("a"), (Row{{"Id", "a"}, {"en", "y"}}));
    // Row "b" has a cell only for the first "en". The missing one for the second "en" is filled
    // with "" and wins, so "z" doesn't show.
    EXPECT_EQ(*table.getRow("b"), (Row{{"Id", "b"}, {"en", ""}}));
    EXPECT_EQ(table.getColumnsName(), (Names{"Id", "en", "en"}));
    EXPECT_EQ(table.getRow("a")->find("fr"), nullptr);
}

TEST(CsvText, AHeaderWithoutTheIdColumnIsLogged) {
    testsupport::RecordingLog log;
    const CsvText table = csvTable("key;en\nk;A\n");
    EXPECT_TRUE(table.getIds().empty());
    EXPECT_TRUE(log.contains("warning", "TextFile - The header has no column \"Id\", so the table has no rows."));
}

TEST(JsonText, RowsFromTheFirstMember) {
    // The table is the member that comes first in the text, even though "ignored" sorts before
    // "t". The null row "k2" is left out, while a null cell becomes "" and the list [1, "b"]
    // becomes "1,b".
    const JsonText table = jsonTable(R"({"t": {"k1": {"en": "A", "n": 2, "z": null, "l": [1, "b"]}, "k2": null},
                                         "ignored": {"x": {"en": "B"}}})");
    EXPECT_EQ(table.getIds(), Names{"k1"});
    EXPECT_EQ(*table.getRow("k1"), (Row{{"Id", "k1"}, {"en", "A"}, {"n", "2"}, {"z", ""}, {"l", "1,b"}}));
    // After the id column the names are in alphabetical order, not in the order of the text.
    EXPECT_EQ(table.getColumnsName(), (Names{"Id", "en", "l", "n", "z"}));
}

TEST(JsonText, AnArrayTableIsKeyedByIndex) {
    const JsonText table = jsonTable(R"({"t": [{"en": "A"}, null, {"en": "C", "Id": "own"}]})");
    // The null entry is skipped but still uses up index 1, so later rows keep their place in the
    // array as id.
    EXPECT_EQ(table.getIds(), (Names{"0", "2"}));
    EXPECT_EQ(*table.getRow("0"), (Row{{"Id", "0"}, {"en", "A"}}));
    // A row's own "Id" member replaces the cell, but the row is still found under its index "2".
    EXPECT_EQ(table.getRow("2")->at("Id"), "own");
}

TEST(JsonText, DocumentsThatHoldNoTableAreLogged) {
    testsupport::RecordingLog log;
    // An array at the root and an object without members both lack the member that would hold the
    // table.
    EXPECT_TRUE(jsonTable("[1, 2]").getIds().empty());
    EXPECT_TRUE(jsonTable("{}").getIds().empty());
    EXPECT_TRUE(log.contains("error", "TextFile - A JSON table needs an object holding the table."));
    EXPECT_TRUE(jsonTable(R"({"t": 3})").getIds().empty());
    EXPECT_TRUE(log.contains("error", "TextFile - The JSON table is neither an object nor an array."));
    // A row that isn't an object costs only itself; "b" is still read.
    EXPECT_EQ(jsonTable(R"({"t": {"a": "text", "b": {"en": "B"}}})").getIds(), Names{"b"});
    EXPECT_TRUE(log.contains("warning", "TextFile - The JSON row \"a\" is not an object; skipped."));
}

TEST(TextLibrary, ReadsTheTablesItHolds) {
    testsupport::RecordingLog log;
    TextLibrary library;
    library.add("texts.csv", std::shared_ptr<TextFile>(std::make_shared<CsvText>(csvTable("Id;en\na;Hi\n"))));
    ASSERT_NE(library.getRow("texts.csv", "a"), nullptr);
    EXPECT_EQ(library.getCell("texts.csv", "a", "en"), "Hi");
    EXPECT_EQ(library.getRow("other.csv", "a"), nullptr);
    // An unknown file gives an empty result like an unknown row does, and the log names the file.
    EXPECT_EQ(library.getCell("other.csv", "a", "en"), std::nullopt);
    EXPECT_TRUE(log.contains("error", "TextFile - Can't get file : other.csv"));
    EXPECT_TRUE(library.exists("texts.csv"));
}

} // namespace
} // namespace quorvent::standard::file::text
