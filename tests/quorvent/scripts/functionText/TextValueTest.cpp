/*
 * Checks how a TextValue turns a table name, a row id and a default column into the record of that
 * row. The fixture owns the library and the log, and its helper sets the three parameters in index
 * order. A table that is not loaded is logged as an error, whereas a row absent from a loaded
 * table gives null quietly.
 */
#include "quorvent/scripts/functionText/TextValue.h"

#include "quorvent/standard/file/text/TextLibrary.h"
#include "support/RecordingLog.h"
#include "support/ScriptTexts.h"

#include <gtest/gtest.h>

namespace quorvent::scripts::functionText {
namespace {

// The log is declared before the library, so it is already recording when the constructor adds the
// table and lasts until the library is gone.
class TextValueTest : public ::testing::Test {
protected:
    TextValueTest() { testsupport::scripts::addTable(library, "dialogs", "Id;fr;en\nintro;Bonjour;Hello\n"); }

    std::shared_ptr<TextValue> value(const ScriptValue& file, const ScriptValue& row, const ScriptValue& column) {
        auto text = std::make_shared<TextValue>(&library);
        text->setParameter(0, file);
        text->setParameter(1, row);
        text->setParameter(2, column);
        return text;
    }

    testsupport::RecordingLog log;
    standard::file::text::TextLibrary library;
};

TEST_F(TextValueTest, ARowOfALoadedTableIsItsRecord) {
    const auto intro = value("dialogs", "intro", "fr");
    // The fields print as Id, en, fr although the table lists fr before en, so the expected text
    // does not follow column order.
    EXPECT_EQ(intro->getValue().toText(), "{ Id : intro, en : Hello, fr : Bonjour }");
    EXPECT_EQ(intro->toString(), "txt:dialogs:intro");
    EXPECT_EQ(intro->getTextFileName(), "dialogs");
    EXPECT_EQ(intro->getId(), "intro");
    EXPECT_EQ(intro->toInt(), 1);
    EXPECT_TRUE(intro->toBool());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TextValueTest, ATableNotLoadedIsLoggedAndGivesNull) {
    // Emptying the library keeps the pointer valid but removes the table, which is the logged
    // case.
    library.reset();
    const auto intro = value("dialogs", "intro", "fr");
    EXPECT_TRUE(intro->getValue().isNull());
    EXPECT_TRUE(log.contains("error", "TextFile \"dialogs\" not found in library. Setting value to null."));
    EXPECT_EQ(log.entries().front().flag1, "script");
    EXPECT_EQ(log.entries().front().flag2, "text");
}

TEST_F(TextValueTest, ARowTheTableLacksGivesNullSilently) {
    EXPECT_TRUE(value("dialogs", "outro", "fr")->getValue().isNull());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TextValueTest, TheRowIsLookedUpOnlyOnceNoTextIsEmpty) {
    // With no default column set, its text is empty and the lookup does not run, leaving the empty
    // record {}, not null.
    auto partial = std::make_shared<TextValue>(&library);
    partial->setParameter(0, "dialogs");
    partial->setParameter(1, "intro");
    EXPECT_EQ(partial->getValue().toText(), "{}");

    // An absent default column is a null text, which is not empty.
    EXPECT_EQ(value("dialogs", "intro", nullptr)->getValue().asRecord()->size(), 3u);
    EXPECT_EQ(value("dialogs", "intro", "")->getValue().toText(), "{}");
}

TEST_F(TextValueTest, WithoutALibraryNoTableIsFound) {
    auto text = std::make_shared<TextValue>();
    text->setParameter(0, "dialogs");
    text->setParameter(1, "intro");
    text->setParameter(2, "fr");
    EXPECT_TRUE(text->getValue().isNull());
    text->setLibrary(&library);
    // The parameter is set again after the library is attached, so the row is looked up with it;
    // the test does not rely on setLibrary alone to refresh the value.
    text->setParameter(2, "fr");
    EXPECT_FALSE(text->getValue().isNull());
}

} // namespace
} // namespace quorvent::scripts::functionText
