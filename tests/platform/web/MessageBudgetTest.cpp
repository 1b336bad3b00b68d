#include "platform/web/MessageBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace platform::web {
namespace {

using Clock = MessageBudget::Clock;
using std::chrono::milliseconds;

// A steady trickle is no flood however long it goes on; the same messages crowded into the window are, and so are
// fewer but heavier ones. What counts against a page is what came of late.
TEST(MessageBudgetTest, OnlyWhatComesWithinTheWindowCounts) {
    const struct {
        std::string name;
        std::size_t messages;
        milliseconds apart;
        std::size_t bytes;
        bool exceeded;
    } cases[] = {
        {"a trickle for a minute", 10 * MessageBudget::maxMessages, milliseconds(40), 100, false},
        {"the budget within the window", MessageBudget::maxMessages, milliseconds(3), 100, false},
        {"one more within the window", MessageBudget::maxMessages + 1, milliseconds(3), 100, true},
        {"few but heavy", 70, milliseconds(10), std::size_t{1} << 20, true},
    };
    const Clock::time_point start{std::chrono::hours(1)};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        int overruns = 0;
        MessageBudget budget([&] { ++overruns; });
        for (std::size_t index = 0; index < entry.messages; ++index) {
            budget.count(start + entry.apart * static_cast<int>(index), entry.bytes);
        }
        EXPECT_EQ(budget.exceeded(), entry.exceeded);
        EXPECT_EQ(overruns, 0);
        budget.reset();
        EXPECT_FALSE(budget.exceeded());
    }
}

TEST(MessageBudgetTest, WhatCameOfLateIsCountedForTheBlameAndForgottenAfter) {
    int overruns = 0;
    MessageBudget budget([&] { ++overruns; });
    const Clock::time_point start{std::chrono::hours(1)};
    for (int index = 0; index < 300; ++index) {
        budget.count(start + milliseconds(10) * index, 10);
    }
    EXPECT_EQ(budget.recent(start + std::chrono::seconds(3)), 300u);
    EXPECT_EQ(budget.recent(start + MessageBudget::blameWindow + std::chrono::seconds(4)), 0u);
    budget.overrun();
    EXPECT_EQ(overruns, 1);
    EXPECT_TRUE(budget.exceeded());
}

} // namespace
} // namespace platform::web
