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

TEST(IdTableTest, IdsAroundEightLettersAreToldApartThroughGrowth) {
    // Ids kept whole in their entry (up to eight letters) and longer ones sharing those eight letters, set before
    // and through the table's growth, found by their text and by a view of it.
    std::deque<std::string> ids;
    IdTable table;
    for (std::uint32_t place = 0; place < 600; ++place) {
        // "charact5" has eight letters; "characte5", "charact12" and "characterX_5" begin with the same eight.
        const char* head = place % 3 == 0 ? "charact" : place % 3 == 1 ? "characte" : "characterX_";
        table.set(ids.emplace_back(head + std::to_string(place)), place);
    }
    for (std::uint32_t place = 0; place < 600; ++place) {
        ASSERT_EQ(table.find(ids[place]), place) << ids[place];
        ASSERT_EQ(table.find(ids[place].c_str()), place) << ids[place];
    }
    for (const char* unknown : {"charact", "characte", "characterX", "characterX_", "characterX_9999", "haracterX_1"}) {
        EXPECT_EQ(table.find(unknown), IdTable::none) << unknown;
        EXPECT_EQ(table.find(std::string_view(unknown)), IdTable::none) << unknown;
    }
    // A NUL inside a long id sought does not end it either.
    EXPECT_EQ(table.find(std::string_view("characterX_2\0", 13)), IdTable::none);
    // A view shorter than the text it points into is the id it shows.
    table.set("dooropener", 900);
    table.set("door", 901);
    EXPECT_EQ(table.find(std::string_view("dooropener").substr(0, 4)), 901u);
    EXPECT_EQ(table.find(std::string_view("dooropener!").substr(0, 10)), 900u);
    const std::string again = "dooropener";
    table.set(again, 902);
    EXPECT_EQ(table.find("dooropener"), 902u);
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
