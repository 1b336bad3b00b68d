/*
 * Exercises the parsers that turn raw text from the assets into tables in the library. Each parse
 * call gets a time budget and does part of the work; callers repeat it until isFinished, and the
 * table is then found under its id. A budget of -1 is already spent and forces the smallest steps,
 * which shows that stepwise and whole reading agree. Missing or broken text also ends a parser,
 * but with an error and no table.
 */
#include "quorvent/standard/file/text/parser/TextCsvParser.h"
#include "quorvent/standard/file/text/parser/TextJsonParser.h"

#include "quorvent/assets/Assets.h"
#include "quorvent/standard/file/csv/ParserCsv.h"
#include "quorvent/standard/file/text/CsvText.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::file::text::parser {
namespace {

std::shared_ptr<TextFile> tableIn(const TextLibrary& lib, const std::string& id) {
    return lib.get(id).as<TextFile>();
}

class TextParserTest : public ::testing::Test {
protected:
    testsupport::RecordingLog log;
    assets::Assets assets;
    TextLibrary lib;
};

TEST_F(TextParserTest, ACsvTableReachesTheLibraryUnderItsId) {
    assets.addRawText("res/a.csv", "Id;fr\r\nhello;bonjour\r\n");
    TextCsvParser parser("res/a.csv", "a.csv", &assets, &lib);
    parser.parse(0.05);
    EXPECT_TRUE(parser.isFinished());
    // The id "a.csv" names the table in the library, while the path with the folder is only used
    // to find the raw text.
    EXPECT_EQ(parser.getProgress(), 1);
    auto table = tableIn(lib, "a.csv");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getCell("hello", "fr"), "bonjour");
}

TEST_F(TextParserTest, ACsvTableReadARowAtATimeEqualsOneReadWhole) {
    // Holds what could go wrong between two calls: doubled quotes, a line break inside quotes and
    // an empty cell in the middle of a row.
    const std::string text = "Id,fr,en\n\"a\",\"un, \"\"1\"\"\",one\nb,deux,\"two\nlines\"\nc,,three\n";
    assets.addRawText("t.csv", text);
    TextCsvParser parser("t.csv", "t.csv", &assets, &lib);
    int calls = 0;
    double lastProgress = 0;
    while (!parser.isFinished() && calls < 100) {
        // A spent budget: every call does the least it can.
        parser.parse(-1);
        ++calls;
        if (!parser.isFinished()) {
            // Progress may not go back between calls, and 1 is kept for the finished state.
            EXPECT_GE(parser.getProgress(), lastProgress);
            EXPECT_LT(parser.getProgress(), 1);
            lastProgress = parser.getProgress();
        }
    }
    // With a header and three rows, more than three calls show that the work was really spread
    // out.
    EXPECT_GT(calls, 3);
    auto table = tableIn(lib, "t.csv");
    ASSERT_NE(table, nullptr);
    const CsvText whole(csv::ParserCsv().parseContent(text));
    EXPECT_EQ(table->getColumnsName(), whole.getColumnsName());
    for (const std::string& id : whole.getIds()) {
        ASSERT_NE(table->getRow(id), nullptr) << id;
        EXPECT_EQ(*table->getRow(id), *whole.getRow(id)) << id;
    }
    // The loop above only proves that no row is missing; this also rules out extra ones.
    EXPECT_EQ(table->getIds(), whole.getIds());
}

// A row written with another separator than the header's is one cell: its text never shows, so the author
// learns the file and line; a header without the id column names the file too.
TEST_F(TextParserTest, AMistakeInATextTableNamesTheFileAndLine) {
    const std::string text = "Id;en\ngoal;Find the key\n\ngate1,The gate is shut\n\"two\nlines\";x\nlamp,A lamp\n";
    for (const bool stepByStep : {false, true}) {
        SCOPED_TRACE(stepByStep);
        // Without this the warnings of the first pass would satisfy the checks of the second.
        log.clear();
        assets.addRawText("res/texts.csv", text);
        TextCsvParser parser("res/texts.csv", "texts.csv", &assets, &lib);
        for (int calls = 0; !parser.isFinished() && calls < 100; ++calls) {
            parser.parse(stepByStep ? -1 : 0.05);
        }
        EXPECT_EQ(tableIn(lib, "texts.csv")->getCell("goal", "en"), "Find the key");
        EXPECT_TRUE(log.contains("warning",
                                 "\"res/texts.csv\", line 4: the row \"gate1,The gate is shut\" is one "
                                 "cell where the header names 2 columns; are its cells parted by the "
                                 "header's separator?"))
            << log.problems();
        EXPECT_TRUE(log.mentions("warning", "\"res/texts.csv\", line 7: the row \"lamp,A lamp\""));
    }

    assets.addRawText("res/names.csv", "Key;en\ngoal;Find the key\n");
    TextCsvParser parser("res/names.csv", "names.csv", &assets, &lib);
    parser.parse(0.05);
    EXPECT_TRUE(log.contains(
        "warning", "TextFile - The header of \"res/names.csv\" has no column \"Id\", so the table has no rows."));
}

TEST_F(TextParserTest, AJsonTableReadPastItsBudgetIsBuiltInTheNextCall) {
    assets.addRawText("res/a.json", R"({"rows": {"hello": {"fr": "bonjour"}}})");
    TextJsonParser parser("res/a.json", "a.json", &assets, &lib);
    // The first call reads the JSON text and finds its budget spent, so the table waits for the
    // second call. Until then progress stays at 0 and the library has nothing under the id.
    parser.parse(-1);
    EXPECT_FALSE(parser.isFinished());
    EXPECT_EQ(parser.getProgress(), 0);
    EXPECT_EQ(tableIn(lib, "a.json"), nullptr);
    parser.parse(-1);
    EXPECT_TRUE(parser.isFinished());
    EXPECT_EQ(parser.getProgress(), 1);
    ASSERT_NE(tableIn(lib, "a.json"), nullptr);
    EXPECT_EQ(tableIn(lib, "a.json")->getCell("hello", "fr"), "bonjour");
}

TEST_F(TextParserTest, ATableReplacesOneOfTheSameName) {
    assets.addRawText("a.csv", "Id;fr\r\nx;new\r\n");
    // The parser overwrites a table of the same name. It is the factory's create that declines to
    // load a name already in the library, so a parser run directly does replace it.
    lib.add("a.csv",
            std::shared_ptr<TextFile>(std::make_shared<CsvText>(csv::ParserCsv().parseContent("Id;fr\nx;old"))));
    TextCsvParser parser("a.csv", "a.csv", &assets, &lib);
    parser.parse(0.05);
    EXPECT_EQ(tableIn(lib, "a.csv")->getCell("x", "fr"), "new");
}

TEST_F(TextParserTest, FailuresEndTheParserWithoutATable) {
    struct Case {
        const char* stored;
        const char* message;
    };
    const std::vector<Case> cases{
        {nullptr, "Text file \"res/b.json\" (id : \"b.json\") not found in assets. Creation stopped."},
        {"{not json", "Parsing method failed for text file \"res/b.json\" (id : \"b.json\"). Creation stopped."},
    };
    for (const Case& c : cases) {
        // Drops what the previous case stored, so each case starts without a text for this path.
        assets.reset();
        if (c.stored != nullptr) {
            assets.addRawText("res/b.json", c.stored);
        }
        TextJsonParser parser("res/b.json", "b.json", &assets, &lib);
        parser.parse(0.05);
        // A failed parser has to report itself finished, or a caller that waits for isFinished
        // would go on calling it.
        EXPECT_TRUE(parser.isFinished()) << c.message;
        EXPECT_FALSE(lib.exists("b.json")) << c.message;
        EXPECT_TRUE(log.contains("error", c.message)) << c.message;
        // The parser's own message must be the last one logged, and these flags sort it under the
        // text assets.
        const auto* entry = &log.entries().back();
        EXPECT_EQ(entry->flag1, "assets");
        EXPECT_EQ(entry->flag2, "text");
    }
}

} // namespace
} // namespace quorvent::standard::file::text::parser
