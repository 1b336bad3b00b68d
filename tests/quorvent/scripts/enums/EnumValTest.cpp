/*
 * Checks a script value that holds one member of a named enumeration. The tests register a type
 * with three tags, choose a member by its tag through setParameter() or store a value directly
 * through setValue(), then read it back as index, text and truth.
 */
#include "quorvent/scripts/enums/EnumVal.h"

#include "quorvent/scripts/enums/EnumTypes.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

namespace quorvent::scripts::enums {
namespace {

class EnumValTest : public ::testing::Test {
protected:
    testsupport::RecordingLog log;
    EnumTypes types;
    // Uses types in its initializer, so it must stay declared after it.
    std::shared_ptr<const EnumType> ordinal = types.add("test.Ordinal", {"first", "second", "third"});
};

TEST_F(EnumValTest, AMemberGivesItsIndexAndTag) {
    EnumVal value(types.get("test.Ordinal"));
    value.setParameter(0, "second");
    // Indexes count from 0 in the order the tags were added, so second is 1.
    EXPECT_EQ(value.toInt(), 1);
    EXPECT_EQ(value.toFloat(), 1.0);
    EXPECT_EQ(value.toString(), "second");
    EXPECT_TRUE(value.toBool());
    EXPECT_EQ(*value.getValue().asEnum(), *ordinal->byTag("second"));
    EXPECT_EQ(value.getValue().toText(), "second");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(EnumValTest, WithoutAMemberItIsNullAndFalse) {
    EnumVal value(ordinal);
    EXPECT_TRUE(value.getValue().isNull());
    EXPECT_FALSE(value.toBool());
    // -1 marks the lack of a member, since 0 is the index of the first tag.
    EXPECT_EQ(value.toInt(), -1);
    EXPECT_EQ(value.toString(), "");
}

TEST_F(EnumValTest, ATagTheTypeLacksIsAParameterErrorAndKeepsTheValue) {
    EnumVal value(ordinal);
    value.setParameter(0, "third");
    // Tags are case-sensitive. This call and the next two are refused, for a wrong case, a wrong
    // parameter index and a number in place of a tag; each logs one entry and leaves third in
    // place.
    value.setParameter(0, "Second");
    value.setParameter(1, "first");
    value.setParameter(0, 2);
    EXPECT_EQ(value.toString(), "third");
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class EnumVal]setParameter() => Invalid index : 0 --- value : Second"));
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class EnumVal]setParameter() => Invalid index : 1 --- value : first"));
    EXPECT_EQ(log.entries().size(), 3u);
}

TEST_F(EnumValTest, SetValueTakesAnyValue) {
    EnumVal value(ordinal);
    value.setValue(*ordinal->byIndex(2));
    EXPECT_EQ(value.toString(), "third");
    // setValue() does not check membership: the text is stored and counts as true, but it has no
    // index.
    value.setValue("not a member");
    EXPECT_TRUE(value.toBool());
    EXPECT_EQ(value.toInt(), -1);
}

} // namespace
} // namespace quorvent::scripts::enums
