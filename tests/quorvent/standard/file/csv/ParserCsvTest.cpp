/*
 * Pins down how CSV text is guessed at, read and written. The parser guesses the two separators
 * from the text, splits it into a DataCsv of rows whose cells may be unset, and writes such a
 * table back as text. The writing rules lean on the guess: cells are quoted so that a later read
 * without given separators finds the right ones. The last test closes the circle by reading back
 * what was written.
 */
#include "quorvent/standard/file/csv/ParserCsv.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvent::standard::file::csv {
namespace {

using Cell = DataCsv::Cell;
using Rows = std::vector<DataCsv::Row>;
// An unset cell, which differs from an empty string: ";b" reads as a gap and "b", while "a;;b" has
// "" in the middle.
const Cell gap = std::nullopt;

struct Guess {
    const char* text;
    const char* column;
    const char* row;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its text instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Guess& c) {
    return out << '"' << c.text << '"';
}

class SeparatorGuess : public testing::TestWithParam<Guess> {};

TEST_P(SeparatorGuess, LooksAtTheFirstSeparatorsOutsideQuotes) {
    const ParserCsv parser;
    EXPECT_EQ(parser.searchColumnSeparator(GetParam().text), GetParam().column);
    EXPECT_EQ(parser.searchRowSeparator(GetParam().text), GetParam().row);
}

// A separator at position 0 doesn't count: ",x;y" gives ";" and ";x,y" gives ",". For the same
// reason a leading CR LF is seen only from its LF on, which makes the row separator "\n". Where
// nothing is found, as in "a", the guess falls back to ";" and "\n".
INSTANTIATE_TEST_SUITE_P(Texts, SeparatorGuess,
                         testing::Values(Guess{"Id;Text\r\n1;a,b", ";", "\r\n"}, Guess{",x;y", ";", "\n"},
                                         Guess{";x,y", ",", "\n"}, Guess{"a,b\nc,d", ",", "\n"},
                                         Guess{"a;b", ";", "\n"}, Guess{"a", ";", "\n"},
                                         Guess{"\r\na;b\r\n", ";", "\n"}, Guess{"a\rb", ";", "\r"},
                                         Guess{"\"x,y\";z", ";", "\n"}, Guess{"\"say \"\"a,b\"\"\";c", ";", "\n"},
                                         Guess{"a,\"x;y\"", ",", "\n"}, Guess{"\"a\r\nb\"\nc", ";", "\n"},
                                         Guess{"\"a\rb\"\r\nc", ";", "\r\n"}, Guess{"say \"hi\",x;y", ",", "\n"}));

struct Reading {
    const char* what;
    std::string text;
    Rows rows;
};

std::ostream& operator<<(std::ostream& out, const Reading& c) {
    return out << c.what;
}

class CsvReading : public testing::TestWithParam<Reading> {};

TEST_P(CsvReading, GivesTheRows) {
    EXPECT_EQ(ParserCsv().parseContent(GetParam().text).getData(), GetParam().rows);
}

// The two separators differ at the end of the text: "a;" is a single cell, but "a;b\n" gains a
// second, empty row.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvReading,
    testing::Values(Reading{"header and row", "Id;Text\r\n1;a,b", {{"Id", "Text"}, {"1", "a,b"}}},
                    Reading{"one row", "a;b", {{"a", "b"}}}, Reading{"empty text", "", {{}}},
                    Reading{"two separators hold an empty cell", "a;;b", {{"a", "", "b"}}},
                    Reading{"a leading separator leaves a gap", ";b", {{gap, "b"}}},
                    Reading{"a trailing separator adds nothing", "a;", {{"a"}}},
                    Reading{"final line break", "a;b\n", {{"a", "b"}, {}}},
                    Reading{"empty line", "a\n\nb", {{"a"}, {}, {"b"}}},
                    Reading{"leading CR LF splits at LF", "\r\na;b\r\nc", {{"\r"}, {"a", "b\r"}, {"c"}}},
                    Reading{"quoted cell with doubled quotes", "\"x;\"\"y\"\"\"", {{"x;\"y\""}}},
                    Reading{"text after a quoted cell replaces it", "\"ab\"cd;e", {{"cd", "e"}}},
                    Reading{"quoted line breaks", "\"a\nb\";c\nd", {{"a\nb", "c"}, {"d"}}},
                    Reading{"quotes inside a plain cell stay", "say \"hi\";x", {{"say \"hi\"", "x"}}},
                    Reading{"unterminated quote runs to the end", "a;\"b;c\nd", {{"a", "b;c\nd"}}},
                    Reading{"unterminated after a doubled quote", "a;\"b\"\"", {{"a", "b\""}}},
                    Reading{"only a quote", "\"", {{""}}}, Reading{"empty quoted cells", "\"\";\"\"", {{"", ""}}}));

TEST(ParserCsv, GivenSeparatorsAreUsedAsTheyAre) {
    const ParserCsv parser;
    // The row separator is passed before the column separator: here "#" parts the rows and "|" the
    // cells.
    EXPECT_EQ(parser.parseContent("a|b#c|d", "#", "|").getData(), (Rows{{"a", "b"}, {"c", "d"}}));
    // With a separator longer than one character, two in a row set no empty cell.
    EXPECT_EQ(parser.parseContent("a||||b", "\n", "||").getData(), (Rows{{"a", gap, "b"}}));
    // An empty separator would match everywhere; it is guessed instead.
    EXPECT_EQ(parser.parseContent("a;b\nc", "", "").getData(), (Rows{{"a", "b"}, {"c"}}));
}

TEST(DataCsv, CellsRowsAndColumns) {
    // Reads as three rows: "a" and "b", then a gap with "x" and "y", then the empty row after the
    // final line break. The widest row sets the column count, hence 3.
    const DataCsv data = ParserCsv().parseContent("a;b\n;x;y\n");
    EXPECT_EQ(data.getRowNb(), 3);
    EXPECT_EQ(data.getMaxColumnNb(), 3);
    EXPECT_EQ(data.getCell(0, 1), "b");
    // An index outside the row or the table reads as "", not as a gap; a gap comes back only where
    // the row holds one, as at (1, 0).
    EXPECT_EQ(data.getCell(0, 5), "");
    EXPECT_EQ(data.getCell(-1, 0), "");
    EXPECT_EQ(data.getCell(0, -1), "");
    EXPECT_EQ(data.getCell(1, 0), gap);
    // Unlike getCell, getColumn gives a gap for rows that are too short: row 0 has two cells and
    // row 2 none, so only row 1 has a value here.
    EXPECT_EQ(data.getColumn(2), (std::vector<Cell>{gap, "y", gap}));
    EXPECT_EQ(data.getRow(3), nullptr);
    ASSERT_NE(data.getRow(2), nullptr);
    EXPECT_TRUE(data.getRow(2)->empty());
}

TEST(DataCsv, WithoutRowsThereAreNoColumns) {
    EXPECT_EQ(DataCsv(Rows{}).getMaxColumnNb(), 0);
    EXPECT_EQ(DataCsv(Rows{{}, {}}).getMaxColumnNb(), 0);
}

TEST(ParserCsvWriting, PadsRowsAndQuotesWhatNeedsIt) {
    const ParserCsv parser;
    // Each row is padded to the widest one, so "d" becomes "d;", and each ends with the row
    // separator. Without arguments the separators are CR LF and ";".
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"a", "b;c"}, {"d"}})), "a;\"b;c\"\r\nd;\r\n");
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"say \"hi\""}})), "\"say \"\"hi\"\"\"\r\n");
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"a", gap, "c"}})), "a;;c\r\n");
    // Rows without a single cell have no width to pad to, and no line breaks are written for them
    // either.
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{}, {}})), "");
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"a,b", "c"}}), "\n", ","), "\"a,b\",c\n");
}

// CR and LF force quotes even when the row separator is something else, and so does a custom
// separator such as "|".
TEST(ParserCsvWriting, CellsWithLineBreaksOrTheRowSeparatorAreQuoted) {
    const ParserCsv parser;
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"line\nbreak", "x"}})), "\"line\nbreak\";x\r\n");
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"a\rb"}}), "\n"), "\"a\rb\"\n");
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"a|b"}}), "|", ";"), "\"a|b\"|");
}

TEST(ParserCsvWriting, CellsThatWouldMisleadTheSeparatorGuessAreQuoted) {
    const ParserCsv parser;
    // Both "," and ";" force quotes, whichever is in use. Unquoted, res/a,b.png;hash would be
    // guessed as separated by commas, since the first separator outside quotes decides.
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"res/a,b.png", "hash"}})), "\"res/a,b.png\";hash\r\n");
    EXPECT_EQ(parser.createContent(DataCsv(Rows{{"a;b", "c"}}), "\n", ","), "\"a;b\",c\n");
}

// Rectangular tables of non-empty cells come back as they were written, whatever the cells hold.
TEST(ParserCsvWriting, AWrittenTableReadsBack) {
    const std::vector<Rows> tables = {
        {{"Id", "value"}, {"res/a,b.png", "d41d8cd98f00b204e9800998ecf8427e"}},
        {{"multi\nline", "with;semicolon"}, {"with,comma", "with \"quotes\""}},
        {{"crlf\r\ninside", "cr\ronly"}, {"\"", "\"\""}},
        {{"a,b"}, {"c,d"}},
    };
    const ParserCsv parser;
    for (const Rows& rows : tables) {
        for (const char* rowSeparator : {"\r\n", "\n", "\r"}) {
            const std::string text = parser.createContent(DataCsv(rows), rowSeparator);
            Rows read = parser.parseContent(text).getData();
            ASSERT_FALSE(read.empty());
            // The separator after the last written row reads back as one more, empty row, which
            // has to go before the tables can be compared.
            EXPECT_TRUE(read.back().empty()) << text;
            read.pop_back();
            EXPECT_EQ(read, rows) << text;
        }
    }
}

} // namespace
} // namespace quorvent::standard::file::csv
