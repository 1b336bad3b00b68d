/*
 * Checks that a system signals pausing and resuming only when its state changes, and that a
 * provider fixes the priority when it is built.
 */
#include "quorvent/core/system/System.h"

#include "quorvent/core/system/SystemInstanceProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::core::system {
namespace {

TEST(SystemTest, PauseAndResumeSayItOnlyOnAChange) {
    System system;
    std::vector<std::string> events;
    system.systemPaused.add([&](System* paused) { events.push_back(paused == &system ? "paused" : "?"); });
    system.systemResumed.add([&](System* resumed) { events.push_back(resumed == &system ? "resumed" : "?"); });

    // A new system is already running, so this first resume must stay silent.
    system.resume();
    system.pause();
    system.pause();
    EXPECT_TRUE(system.isPaused());
    system.resume();
    system.resume();
    EXPECT_FALSE(system.isPaused());
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
}

TEST(SystemInstanceProviderTest, WithoutAPriorityItKeepsTheSystemsPriorityOfTheMoment) {
    auto system = std::make_shared<System>();
    system->priority = 40;
    SystemInstanceProvider keeping(system);
    SystemInstanceProvider given(system, 7);
    // Comes after both providers were built, so neither may report 3.
    system->priority = 3;

    EXPECT_EQ(keeping.getPriority(), 40);
    EXPECT_EQ(given.getPriority(), 7);
    EXPECT_EQ(keeping.getSystem(), system);
    // The identifier depends on the system and not on the priority: 40 and 7 share one.
    EXPECT_EQ(keeping.getIdentifier(), given.getIdentifier());
    EXPECT_NE(keeping.getIdentifier(), SystemInstanceProvider(std::make_shared<System>()).getIdentifier());
}

} // namespace
} // namespace quorvent::core::system
