#include "platform/web/MessageBudget.h"
#include "support/ScopedMessageShare.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace platform::web {
namespace {

using Clock = MessageBudget::Clock;
using Kind = MessageBudget::Kind;
using std::chrono::milliseconds;

// A steady trickle is no flood however long it goes on; the same messages crowded into the window are, and so are
// fewer but heavier ones. Requests and history changes have allowances of their own, each a burst that an honest
// page of its kind reaches at once (a gallery's pictures, a search box's keys) and a steady rate after it, and they
// are not other messages.
TEST(MessageBudgetTest, EachKindIsJudgedByWhatAnHonestPageOfItsKindNeeds) {
    const struct {
        std::string name;
        Kind kind;
        std::size_t messages;
        milliseconds apart;
        bool exceeded;
        std::size_t bytes = 100;
        // Of the allowances, as tests whose pages cannot flood at full speed set.
        double share = 1;
    } cases[] = {
        {"a trickle for a minute", Kind::message, 10 * MessageBudget::maxMessages, milliseconds(40), false},
        {"the budget within the window", Kind::message, MessageBudget::maxMessages, milliseconds(3), false},
        {"one more within the window", Kind::message, MessageBudget::maxMessages + 1, milliseconds(3), true},
        {"few but heavy", Kind::message, 70, milliseconds(10), true, std::size_t{1} << 20},
        {"a gallery's 800 pictures at once", Kind::request, 800, milliseconds(1), false},
        {"the requests' burst at once", Kind::request, 1500, milliseconds(0), false},
        {"one more request at once", Kind::request, 1501, milliseconds(0), true},
        {"a request every 25 ms for ten minutes", Kind::request, 24000, milliseconds(25), false},
        {"a request every 5 ms", Kind::request, 3000, milliseconds(5), true},
        {"a search box's keys, 40 in 2 s", Kind::historyChange, 40, milliseconds(50), false},
        {"the history's burst at once", Kind::historyChange, 150, milliseconds(0), false},
        {"one more history change at once", Kind::historyChange, 151, milliseconds(0), true},
        {"one address asked 200000 times at once", Kind::navigationAsked, 200000, milliseconds(0), false},
        {"addresses of megabytes asked", Kind::navigationAsked, 70, milliseconds(10), true, std::size_t{1} << 20},
        {"a quiz's step a second for an hour", Kind::historyChange, 3600, milliseconds(1000), false},
        {"a history change every 40 ms", Kind::historyChange, 2000, milliseconds(40), true},
        {"a tenth's budget within the window", Kind::message, 150, milliseconds(3), false, 100, 0.1},
        {"one more than a tenth's", Kind::message, 151, milliseconds(3), true, 100, 0.1},
        {"a tenth's requests at once", Kind::request, 150, milliseconds(0), false, 100, 0.1},
        {"a request every 100 ms with a tenth", Kind::request, 600, milliseconds(100), true, 100, 0.1},
    };
    const Clock::time_point start{std::chrono::hours(1)};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const testsupport::ScopedMessageShare share(entry.share);
        int overruns = 0;
        MessageBudget budget([&] { ++overruns; });
        for (std::size_t index = 0; index < entry.messages; ++index) {
            budget.count(start + entry.apart * static_cast<int>(index), entry.bytes, entry.kind);
        }
        EXPECT_EQ(budget.exceeded(), entry.exceeded);
        EXPECT_EQ(overruns, 0);
        budget.reset();
        EXPECT_FALSE(budget.exceeded());
        // A reset budget has its allowances whole again.
        for (std::size_t index = 0; index < entry.messages && index < 150 * entry.share; ++index) {
            budget.count(start + std::chrono::hours(1), 100, entry.kind);
        }
        EXPECT_FALSE(budget.exceeded());
    }
}

TEST(MessageBudgetTest, KindsAreToldByTheEventsName) {
    EXPECT_EQ(MessageBudget::kindOf("Fetch.requestPaused"), Kind::request);
    EXPECT_EQ(MessageBudget::kindOf("Page.navigatedWithinDocument"), Kind::historyChange);
    EXPECT_EQ(MessageBudget::kindOf("Page.frameScheduledNavigation"), Kind::navigationAsked);
    EXPECT_EQ(MessageBudget::kindOf("Page.frameClearedScheduledNavigation"), Kind::navigationAsked);
    EXPECT_EQ(MessageBudget::kindOf("Page.frameNavigated"), Kind::message);
    EXPECT_EQ(MessageBudget::kindOf(""), Kind::message);
}

// The blame goes by what a page sends now: its other messages and history changes of the last moments, not its
// requests, and not what it sent a while ago.
TEST(MessageBudgetTest, WhatComesNowIsCountedForTheBlameAndForgottenAfter) {
    int overruns = 0;
    MessageBudget budget([&] { ++overruns; });
    const Clock::time_point start{std::chrono::hours(1)};
    for (int index = 0; index < 300; ++index) {
        budget.count(start + milliseconds(5) * index, 10);
        budget.count(start + milliseconds(5) * index, 10, Kind::request);
    }
    for (int index = 0; index < 50; ++index) {
        budget.count(start + milliseconds(1500), 10, Kind::historyChange);
    }
    EXPECT_EQ(budget.recent(start + milliseconds(1500)), 350u);
    EXPECT_EQ(budget.recent(start + milliseconds(1500) + MessageBudget::blameWindow - milliseconds(250)), 50u);
    EXPECT_EQ(budget.recent(start + milliseconds(1500) + MessageBudget::blameWindow), 0u);
    EXPECT_FALSE(budget.exceeded());
    budget.overrun();
    EXPECT_EQ(overruns, 1);
    EXPECT_TRUE(budget.exceeded());
}

} // namespace
} // namespace platform::web
