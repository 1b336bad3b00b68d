#include "quorvent/standard/scripts/parser/IdTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace quorvent::standard::scripts::parser {
namespace {

TEST(IdTableTest, FindsEachIdItWasGivenThroughGrowthAndNothingElse) {
    // Ids of a scenario's shape: short, alike, many sharing a prefix; held apart from the table.
    std::deque<std::string> ids;
    IdTable table;
    for (std::uint32_t place = 0; place < 5000; ++place) {
        table.set(ids.emplace_back((place % 2 == 0 ? "a" : "v") + std::to_string(place)), place);
    }
    for (std::uint32_t place = 0; place < 5000; ++place) {
        ASSERT_EQ(table.find(ids[place]), place) << ids[place];
    }
    for (const char* unknown : {"", "a", "a1", "v0", "a5000", "a0 ", "A0"}) {
        EXPECT_EQ(table.find(unknown), IdTable::none) << unknown;
    }
    // A NUL inside the id sought does not end it.
    EXPECT_EQ(table.find(std::string_view("a0\0", 3)), IdTable::none);
}

TEST(IdTableTest, ALaterPlaceOfAnIdReplacesTheFormerAndClearForgetsAll) {
    const std::string first = "door";
    const std::string again = "door";
    IdTable table;
    table.reserve(2);
    table.set(first, 3);
    table.set("bell", 4);
    table.set(again, 7);
    EXPECT_EQ(table.find("door"), 7u);
    EXPECT_EQ(table.find("bell"), 4u);
    table.clear();
    EXPECT_EQ(table.find("door"), IdTable::none);
    table.set("door", 1);
    EXPECT_EQ(table.find("door"), 1u);
}

} // namespace
} // namespace quorvent::standard::scripts::parser
