#include "platform/desktop/NativeApplication.h"

#include "platform/MainLoop.h"
#include "platform/desktop/InvokeEventReason.h"
#include "platform/desktop/SystemIdleMode.h"
#include "platform/events/InvokeEvent.h"
#include "support/RecordingDiagnostics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::MainLoop;
using platform::desktop::InvokeEventReason;
using platform::desktop::NativeApplication;
using platform::desktop::SystemIdleMode;
using platform::events::Event;
using platform::events::EventListener;
using platform::events::InvokeEvent;

namespace {

struct Launch {
    std::string reason;
    std::vector<std::string> arguments;
    bool operator==(const Launch&) const = default;
};

} // namespace

TEST(NativeApplicationTest, TheReasonIsOpenUrlOnlyForAnAddressAsFirstArgument) {
    const struct {
        std::vector<std::string> arguments;
        std::string_view reason;
    } cases[] = {
        {{}, InvokeEventReason::STANDARD},
        {{"skerrowin://play?callback=a"}, InvokeEventReason::OPEN_URL},
        {{"https://platform.example/end"}, InvokeEventReason::OPEN_URL},
        {{"play?callback=a"}, InvokeEventReason::STANDARD},
        {{"skerrowin:play"}, InvokeEventReason::STANDARD},
        {{"level1", "skerrowin://play"}, InvokeEventReason::STANDARD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NativeApplication::reasonOf(c.arguments), c.reason) << ::testing::PrintToString(c.arguments);
    }
}

// The start-up listens for the first launch long after the program began, drops that listener in it and
// listens for the later ones: each launch must reach the listener of its turn, in a gap, never inside the
// call that added the listener.
TEST(NativeApplicationTest, LaunchesWaitForAListenerAndArriveInOrder) {
    MainLoop loop;
    NativeApplication application(loop);
    EXPECT_EQ(NativeApplication::nativeApplication(), &application);
    application.invoke({"skerrowin://play?scenar=a"});
    application.invoke({});
    loop.runFrame();
    loop.runFrame();

    std::vector<Launch> first;
    std::vector<Launch> later;
    EventListener onLater = [&](Event& event) {
        const auto& invoke = dynamic_cast<InvokeEvent&>(event);
        later.push_back({invoke.reason(), invoke.arguments()});
    };
    EventListener onFirst;
    onFirst = EventListener([&](Event& event) {
        const auto& invoke = dynamic_cast<InvokeEvent&>(event);
        first.push_back({invoke.reason(), invoke.arguments()});
        application.removeEventListener(InvokeEvent::INVOKE, onFirst);
        application.addEventListener(InvokeEvent::INVOKE, onLater);
    });
    application.addEventListener(InvokeEvent::INVOKE, onFirst);
    EXPECT_TRUE(first.empty());
    loop.runFrame();
    loop.runFrame();

    EXPECT_EQ(first, (std::vector<Launch>{{"openUrl", {"skerrowin://play?scenar=a"}}}));
    EXPECT_EQ(later, (std::vector<Launch>{{"standard", {}}}));
    EXPECT_EQ(application.waitingInvokes(), 0u);

    application.invoke({"skerrowin://again"});
    loop.runFrame();
    loop.runFrame();
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1], (Launch{"openUrl", {"skerrowin://again"}}));
    EXPECT_EQ(first.size(), 1u);
}

// The game starts listening during a frame (its configuration step); its launch address must not wait a
// further frame for a check of its own.
TEST(NativeApplicationTest, AListenerAddedDuringAFrameGetsTheWaitingLaunchesInTheNextGap) {
    MainLoop loop;
    NativeApplication application(loop);
    application.invoke({"skerrowin://play"});
    loop.runFrame();
    std::vector<std::string> reasons;
    const EventListener listener([&](Event& event) { reasons.push_back(dynamic_cast<InvokeEvent&>(event).reason()); });
    const auto added = loop.addEnterFrame([&] { application.addEventListener(InvokeEvent::INVOKE, listener); });
    loop.runFrame();
    loop.removeEnterFrame(added);
    EXPECT_TRUE(reasons.empty());
    loop.runFrame();
    EXPECT_EQ(reasons, std::vector<std::string>{"openUrl"});
    EXPECT_EQ(application.waitingInvokes(), 0u);
}

TEST(NativeApplicationTest, LaunchesNobodyTakesAreCapped) {
    testsupport::RecordingDiagnostics diagnostics;
    MainLoop loop;
    NativeApplication application(loop);
    for (std::size_t launch = 0; launch <= NativeApplication::maxWaitingInvokes; ++launch) {
        application.invoke({"skerrowin://play"});
    }
    EXPECT_EQ(application.waitingInvokes(), NativeApplication::maxWaitingInvokes);
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_EQ(diagnostics.lines[0].text, "a launch was dropped: 16 launches already wait for an invoke listener");
}

TEST(NativeApplicationTest, ExitKeepsTheFirstCodeAndReachesTheProgram) {
    MainLoop loop;
    NativeApplication application(loop);
    EXPECT_FALSE(application.exitCode().has_value());
    std::vector<int> stopped;
    application.setExitHandler([&](int code) { stopped.push_back(code); });
    application.exit(3);
    application.exit(0);
    EXPECT_EQ(application.exitCode(), 3);
    EXPECT_EQ(stopped, std::vector<int>{3});

    // An exit asked for before the program listens still stops it.
    NativeApplication early(loop);
    early.exit(0);
    early.setExitHandler([&](int code) { stopped.push_back(code + 10); });
    EXPECT_EQ(stopped, (std::vector<int>{3, 10}));
}

TEST(NativeApplicationTest, KeepingAwakeTurnsTheWindowsScreenSaverOff) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_EnableScreenSaver();
    {
        MainLoop loop;
        NativeApplication application(loop);
        EXPECT_EQ(application.systemIdleMode(), SystemIdleMode::NORMAL);
        // Headless: no window, nothing to keep awake.
        EXPECT_TRUE(application.setSystemIdleMode(SystemIdleMode::KEEP_AWAKE));
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());

        application.setWindowed(true);
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
        EXPECT_TRUE(application.setSystemIdleMode(SystemIdleMode::NORMAL));
        EXPECT_TRUE(SDL_IsScreenSaverEnabled());
        EXPECT_FALSE(application.setSystemIdleMode("sleepy"));
        EXPECT_EQ(application.systemIdleMode(), SystemIdleMode::NORMAL);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
