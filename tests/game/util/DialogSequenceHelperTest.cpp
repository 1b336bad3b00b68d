/*
 * Checks the two helpers behind a dialog sequence: the comparison that sorts table rows by their
 * dialog index, and the test whether two text values mark a usable range of rows. The range cases
 * look up rows in small tables built by the fixture and expect either silence and true, or false
 * with exactly one error. That error carries the name of the sequence, so a script's writer can
 * find it.
 */
#include "game/util/DialogSequenceHelper.h"

#include "quorvent/scripts/functionText/TextValue.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "support/RecordingLog.h"
#include "support/ScriptTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using quorvent::scripts::ScriptValue;
using quorvent::scripts::functionText::TextValue;
using util::DialogSequenceHelper;

// A row with just the column the comparison reads.
DialogSequenceHelper::Row row(const std::string& dialIndex) {
    return {{"dialIndex", ScriptValue(dialIndex)}};
}

TEST(DialogSequenceHelper, RowsOrderByTheirDialogIndexAsNumbers) {
    // As text "10" would come before "9"; as numbers it comes after. Text that does not start with
    // a number counts as 0, so "x" is below "1" and level with "0", and the empty text is above
    // "-3". Leading blanks and trailing letters are dropped and hexadecimal is read, so " 12abc"
    // and "0x0C" are both 12.
    const struct {
        std::string a;
        std::string b;
        int sign;
    } cases[] = {{"9", "10", -1}, {"10", "9", 1},        {"7", "7", 0}, {"x", "1", -1},
                 {"x", "0", 0},   {" 12abc", "0x0C", 0}, {"-3", "", -1}};
    for (const auto& c : cases) {
        const int order = DialogSequenceHelper::orderByDialIndex(row(c.a), row(c.b));
        // Reduces the result to -1, 0 or 1, because only the sign of a comparison counts: 5
        // becomes 1 and -3 becomes -1.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " / " << c.b;
    }
}

class DialogSequenceHelperRangeTest : public testing::Test {
protected:
    DialogSequenceHelperRangeTest() {
        // Rows a and b share index 3, e and f have an index that is no number, and e and g have no
        // sequence. The second table reuses the id a, so a pair can differ in its file alone by
        // name.
        testsupport::scripts::addTable(library, "lines",
                                       "Id;sequenceId;dialIndex;text\n"
                                       "a;intro;3;Hello\nb;intro;3;Again\nc;intro;4;Bye\n"
                                       "d;outro;5;Later\ne;;x;Odd\nf;intro;y;Odd\ng;;1;Free\n");
        testsupport::scripts::addTable(library, "other", "Id;sequenceId;dialIndex;text\na;intro;1;Hi\n");
    }

    // The parameters are the file, the row's id and the column, in that order. The value keeps the
    // address of the fixture's library, which therefore has to outlive it.
    std::shared_ptr<TextValue> value(const std::string& file, const std::string& id) {
        auto text = std::make_shared<TextValue>(&library);
        text->setParameter(0, file);
        text->setParameter(1, id);
        text->setParameter(2, "text");
        return text;
    }
    bool check(const std::string& fromFile, const std::string& from, const std::string& toFile, const std::string& to) {
        return DialogSequenceHelper::checkTextValuesValidity(*value(fromFile, from), *value(toFile, to), "greeting");
    }

    testsupport::RecordingLog log;
    quorvent::standard::file::text::TextLibrary library;
};

TEST_F(DialogSequenceHelperRangeTest, TwoRowsOfOneSequenceInOrderMakeARange) {
    // Both rows have index 3: a range may start and end at the same index, and only a start above
    // the end is refused.
    EXPECT_TRUE(check("lines", "a", "lines", "b"));
    EXPECT_TRUE(check("lines", "a", "lines", "c"));
    // Without a sequence in the first row, the sequences are not compared.
    EXPECT_TRUE(check("lines", "g", "lines", "d"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(DialogSequenceHelperRangeTest, EachFaultyRangeIsToldAndRefused) {
    // Where a pair has more than one fault, one message still comes out: the row in the other
    // table also has the lower index 1 against 3, yet only the file is named. Row e has no
    // sequence, which skips that comparison and lets its bad index be reached.
    const struct {
        std::string fromFile, from, toFile, to, message;
    } cases[] = {
        {"lines", "a", "other", "a",
         "From and To TextValues must use the same file. Skipping \"greeting\" dialog sequence."},
        {"lines", "a", "lines", "d",
         "From and To TextValues must have the same sequenceId. Skipping \"greeting\" dialog sequence."},
        {"lines", "e", "lines", "a",
         "From dialIndex \"x\" is not a valid dialog index. Skipping \"greeting\" dialog sequence."},
        {"lines", "a", "lines", "f",
         "To dialIndex \"y\" is not a valid dialog index. Skipping \"greeting\" dialog sequence."},
        {"lines", "c", "lines", "a",
         "From dialIndex \"4\" is bigger than To dialIndex \"3\". Skipping \"greeting\" dialog sequence."},
        {"lines", "a", "lines", "missing",
         "From and To TextValues must both have a row. Skipping \"greeting\" dialog sequence."},
    };
    for (const auto& c : cases) {
        // Cleared per pair, so the count of one below speaks for this pair alone.
        log.clear();
        EXPECT_FALSE(check(c.fromFile, c.from, c.toFile, c.to)) << c.message;
        ASSERT_EQ(log.entries().size(), 1u) << c.message;
        EXPECT_EQ(log.entries()[0].criticality, "error");
        EXPECT_EQ(log.entries()[0].message, c.message);
        EXPECT_EQ(log.entries()[0].flag1, "greeting");
        EXPECT_EQ(log.entries()[0].flag2, "script");
    }
}

} // namespace
