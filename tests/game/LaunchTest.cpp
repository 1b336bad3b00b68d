// A second launch of the game while it runs, as the desktop starts it from a link: a process of its own.
#include "platform/MainLoop.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/desktop/RelaunchListener.h"
#include "platform/events/InvokeEvent.h"
#include "support/RunUntil.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>
#include <vector>

using platform::desktop::NativeApplication;
using platform::desktop::RelaunchListener;
using platform::events::Event;
using platform::events::InvokeEvent;

namespace {

TEST(LaunchTest, ASecondLaunchHandsItsAddressToTheRunningGameAndEnds) {
    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    // Set before the listener is made and before the second process starts, since that process
    // inherits the environment and both have to see the same runtime folder.
    environment.set("XDG_RUNTIME_DIR", home.home().string());
    platform::MainLoop loop;
    NativeApplication application(loop);
    std::vector<InvokeEvent> launches;
    // The event is copied into the list because the checks come after the handler has returned.
    application.addEventListener(InvokeEvent::INVOKE,
                                 [&](Event& event) { launches.push_back(dynamic_cast<InvokeEvent&>(event)); });
    bool held = false;
    std::string error;
    const auto listener = RelaunchListener::listen(home.home(), "skerrowin", application, held, error, loop);
    ASSERT_NE(listener, nullptr) << error;

    // Windowed by default: it would open a window if it were the first.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" SKERROWIN_PROGRAM
                                "' 'skerrowin://play?callback=https%3A%2F%2Fplatform.example%2Fcb' 2>&1";
    FILE* second = ::popen(command.c_str(), "r");
    ASSERT_NE(second, nullptr);
    // The loop has to run before the output is read: fgets blocks this thread, and the launch
    // arrives only while the loop is turning.
    ASSERT_TRUE(testsupport::runUntil(loop, [&] { return !launches.empty(); }));
    std::string output;
    char buffer[256];
    // Reads until the second process closes its output; its errors are in there too, through 2>&1.
    while (std::fgets(buffer, sizeof buffer, second) != nullptr) {
        output += buffer;
    }
    // Waits for the process to end and gives a wait status, whose exit code is meaningful only if
    // WIFEXITED holds.
    const int status = ::pclose(second);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output, "the running game takes this launch\n");

    // Exactly one launch, which also makes launches[0] valid below.
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].reason(), "openUrl");
    // The address arrives as one argument with its escapes untouched: %3A is not turned into a
    // colon.
    EXPECT_EQ(launches[0].arguments(),
              std::vector<std::string>{"skerrowin://play?callback=https%3A%2F%2Fplatform.example%2Fcb"});
}

} // namespace
