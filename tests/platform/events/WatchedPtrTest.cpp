/*
 * Checks that a WatchedPtr observes its object without owning it: destroying the object turns the
 * pointer and its copies to null, and one made empty or from null gives null from the start.
 */
#include "platform/events/WatchedPtr.h"

#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>

using platform::events::EventDispatcher;
using platform::events::WatchedPtr;

TEST(WatchedPtr, GivesTheObjectUntilItIsDestroyedThenNullInEveryCopy) {
    auto object = std::make_unique<EventDispatcher>();
    const WatchedPtr<EventDispatcher> watched(object.get());
    const WatchedPtr<EventDispatcher> copy = watched;
    EXPECT_EQ(watched.get(), object.get());
    EXPECT_EQ(copy.get(), object.get());
    object.reset();
    EXPECT_EQ(watched.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
}

TEST(WatchedPtr, WatchesNothingWhenMadeEmptyOrFromNull) {
    EXPECT_EQ(WatchedPtr<EventDispatcher>().get(), nullptr);
    EXPECT_EQ(WatchedPtr<EventDispatcher>(nullptr).get(), nullptr);
}
