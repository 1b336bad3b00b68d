/*
 * Drives an Interactive through over, out, press and release, and compares the signals it sends
 * with an exact list. Listeners write down each signal together with the press and over flags as
 * they stand at that moment, so both the order of signals and the time of each flag change are
 * tested. The last test sends a component through the Pool and back.
 */
#include "quorvent/standard/interaction/components/Interactive.h"

#include "quorvent/tools/container/Pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::interaction::components {
namespace {

using tools::container::Pool;

// Records every signal as "signal:name", with the flags the listener read.
class InteractiveTest : public testing::Test {
protected:
    void SetUp() override { listen(interactive); }

    // The listeners keep references to the target and the fixture, so neither may be gone when a
    // signal is sent.
    void listen(Interactive& target) {
        const auto record = [this, &target](const char* signal) {
            return [this, &target, signal](const std::string& name) {
                seen.push_back(std::string(signal) + ":" + name + (target.isPress() ? " pressed" : "") +
                               (target.isOver() ? " over" : ""));
            };
        };
        target.over.add(record("over"));
        target.out.add(record("out"));
        target.press.add(record("press"));
        target.released.add(record("released"));
        target.click.add(record("click"));
    }

    Interactive interactive;
    std::vector<std::string> seen;
};

TEST_F(InteractiveTest, ListenersReadTheFlagsAlreadyChanged) {
    interactive.setOver("door");
    interactive.setPress("door");
    interactive.setOut("door");
    // The out entry has no suffix: leaving clears both the over and the press flag before its
    // listeners run.
    EXPECT_EQ(seen, (std::vector<std::string>{"over:door over", "press:door pressed over", "out:door"}));
}

TEST_F(InteractiveTest, AReleaseClicksOnlyAfterAPendingPress) {
    interactive.setRelease("door");
    interactive.setPress("door");
    interactive.setRelease("door");
    interactive.setRelease("door");
    // A release with a pending press sends click while the press flag is still set, clears the
    // flag, and then sends released. The releases before and after it find no press and send
    // released alone.
    EXPECT_EQ(seen, (std::vector<std::string>{"released:door", "press:door pressed", "click:door pressed",
                                              "released:door", "released:door"}));
}

TEST_F(InteractiveTest, LeavingTheEntityCancelsThePendingPress) {
    interactive.setOver("door");
    interactive.setPress("door");
    interactive.setOut("door");
    // Drops the three entries made so far, so only what the release sends is compared.
    seen.clear();
    interactive.setRelease("door");
    EXPECT_EQ(seen, std::vector<std::string>{"released:door"});
}

TEST_F(InteractiveTest, APooledComponentComesBackIdleEnabledAndWithoutListeners) {
    Pool::clear();
    auto pooled = Pool::get<Interactive>();
    listen(*pooled);
    pooled->setOver("chest");
    pooled->setPress("chest");
    pooled->enable = false;
    Pool::release(pooled);
    EXPECT_TRUE(pooled->isPress()) << "release leaves the flags alone";

    auto again = Pool::get<Interactive>();
    // Without the same object coming back, the checks below would pass trivially on a fresh one.
    ASSERT_EQ(again, pooled);
    // Resetting the flags is left to init, so a component taken from the pool needs this call
    // before use.
    again->init();
    EXPECT_TRUE(again->enable);
    EXPECT_FALSE(again->isOver());
    EXPECT_FALSE(again->isPress());
    // The fixture listened to this object before its release; four more signals now leave no
    // entry, so those listeners are gone.
    seen.clear();
    again->setOver("chest");
    again->setPress("chest");
    again->setRelease("chest");
    again->setOut("chest");
    EXPECT_TRUE(seen.empty());
    Pool::clear();
}

} // namespace
} // namespace quorvent::standard::interaction::components
