/*
 * Checks the range and spread of the system's random source, the fixed list that replaces it in
 * tests, and the switch between them, which is shared by the whole program.
 */
#include "platform/Random.h"
#include "platform/SequenceRandom.h"
#include "platform/SystemRandom.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

TEST(SystemRandom, StaysInsideTheHalfOpenUnitInterval) {
    SystemRandom random;
    // Starts at the far end, as does `largest`, so the first draw replaces both.
    double smallest = 1;
    double largest = 0;
    for (int i = 0; i < 100000; ++i) {
        double value = random.next();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // Spread over the whole interval, not stuck in a corner of it.
    EXPECT_LT(smallest, 0.01);
    EXPECT_GT(largest, 0.99);
}

TEST(SequenceRandom, GivesTheListInTurnAndStartsOver) {
    SequenceRandom random({0.25, 0.5});
    EXPECT_EQ(random.next(), 0.25);
    EXPECT_EQ(random.next(), 0.5);
    EXPECT_EQ(random.next(), 0.25);

    // An empty list has nothing to repeat and gives 0.
    SequenceRandom empty({});
    EXPECT_EQ(empty.next(), 0.0);
}

TEST(Random, InstalledSourceServesEveryoneUntilRemoved) {
    Random::use(std::make_shared<SequenceRandom>(std::vector<double>{0.75}));
    EXPECT_EQ(Random::current().next(), 0.75);
    // Puts the system source back, or later tests would draw from the list.
    Random::use(nullptr);
    EXPECT_NE(dynamic_cast<SystemRandom*>(&Random::current()), nullptr);
}

} // namespace
} // namespace platform
