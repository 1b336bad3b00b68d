/*
 * Checks a table that maps object addresses to places: set stores or overwrites, get reads, take
 * reads and removes, and npos stands for an absent address. A small case pins the result of each
 * call, a long random run compares the table with a std::unordered_map, and the last case refills
 * the table after clear.
 */
#include "quorvent/tools/container/PlaceTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <unordered_map>
#include <vector>

namespace quorvent::tools::container {
namespace {

TEST(PlaceTableTest, SetGetAndTakeOneObject) {
    PlaceTable table;
    int object = 0;
    int stranger = 0;
    EXPECT_EQ(table.get(&object), PlaceTable::npos) << "empty";
    EXPECT_EQ(table.take(&object), PlaceTable::npos) << "empty";
    table.set(&object, 7);
    // The second set overwrites the first: the size stays 1 and 9 replaces 7.
    table.set(&object, 9);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.get(&object), 9u);
    EXPECT_EQ(table.get(&stranger), PlaceTable::npos);
    EXPECT_EQ(table.take(&stranger), PlaceTable::npos);
    EXPECT_EQ(table.take(&object), 9u);
    EXPECT_EQ(table.take(&object), PlaceTable::npos) << "taken once";
    EXPECT_EQ(table.size(), 0u);
}

// Objects side by side in memory, as pools hand them out, come and go in random order; the table must
// agree with a plain map throughout, whatever runs of neighbouring entries the taking breaks up.
TEST(PlaceTableTest, AgreesWithAMapThroughGrowthAndRandomTaking) {
    std::vector<double> objects(5000);
    PlaceTable table;
    std::unordered_map<const void*, std::size_t> expected;
    // The fixed seed repeats the same choice of objects and operations in each run; the addresses
    // themselves may differ.
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, objects.size() - 1);
    for (int step = 0; step < 60000; ++step) {
        const void* object = &objects[pick(random)];
        // Two draws in three set and one takes. With 60000 steps over 5000 objects each is picked
        // about 12 times, so many are set, taken and set again.
        switch (random() % 3) {
            case 0:
            case 1:
                table.set(object, static_cast<std::size_t>(step));
                expected[object] = static_cast<std::size_t>(step);
                break;
            default: {
                const auto found = expected.find(object);
                // The map entry is erased only afterwards, so found still holds the place that
                // take must return.
                ASSERT_EQ(table.take(object), found == expected.end() ? PlaceTable::npos : found->second);
                if (found != expected.end()) {
                    expected.erase(found);
                }
            }
        }
    }
    ASSERT_EQ(table.size(), expected.size());
    // Looks up absent objects as well, so an entry lost or left behind by a take shows here.
    for (const double& object : objects) {
        const auto found = expected.find(&object);
        ASSERT_EQ(table.get(&object), found == expected.end() ? PlaceTable::npos : found->second);
    }
}

TEST(PlaceTableTest, ClearForgetsEveryObjectAndTheTableFillsAgain) {
    std::vector<int> objects(100);
    PlaceTable table;
    for (std::size_t at = 0; at < objects.size(); ++at) {
        table.set(&objects[at], at);
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.get(&objects[3]), PlaceTable::npos);
    table.set(&objects[3], 1);
    EXPECT_EQ(table.get(&objects[3]), 1u);
}

} // namespace
} // namespace quorvent::tools::container
