#include "platform/desktop/RelaunchListener.h"

#include "platform/MainLoop.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/desktop/RelaunchClient.h"
#include "platform/events/InvokeEvent.h"
#include "support/RecordingDiagnostics.h"
#include "support/RunUntil.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

using platform::MainLoop;
using platform::desktop::NativeApplication;
using platform::desktop::RelaunchClient;
using platform::desktop::RelaunchListener;
using platform::events::Event;
using platform::events::InvokeEvent;

namespace {

// A running game: its application object listening for launches, and the door in a runtime folder of its own.
class RelaunchListenerTest : public ::testing::Test {
protected:
    RelaunchListenerTest() : application(loop) {
        application.addEventListener(InvokeEvent::INVOKE, [this](Event& event) {
            launches.push_back(dynamic_cast<InvokeEvent&>(event).arguments());
        });
        bool held = false;
        std::string error;
        listener = RelaunchListener::listen(home.home(), "game", application, held, error, loop);
        EXPECT_NE(listener, nullptr) << error;
    }

    // Hands address over from another thread, as another process would, while the game runs its frames.
    bool handOver(const std::string& address, std::string& error) {
        auto sent = std::async(std::launch::async,
                               [&] { return RelaunchClient::handOver(home.home(), "game", address, error); });
        while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            testsupport::runFrames(loop, 1);
        }
        testsupport::runFrames(loop, 2);
        return sent.get();
    }

    testsupport::TempHome home;
    MainLoop loop;
    NativeApplication application;
    std::unique_ptr<RelaunchListener> listener;
    std::vector<std::vector<std::string>> launches;
};

TEST_F(RelaunchListenerTest, ALaterLaunchArrivesAsAnInvokeEvent) {
    std::string error;
    ASSERT_TRUE(handOver("skerrowin://play?callback=c%20d", error)) << error;
    ASSERT_TRUE(handOver("", error)) << error;
    EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{{"skerrowin://play?callback=c%20d"}, {}}));

    struct stat status {};
    ASSERT_EQ(::stat(RelaunchListener::socketPath(home.home(), "game").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(RelaunchListenerTest, OnlyOneProcessHoldsTheDoor) {
    bool held = false;
    std::string error;
    EXPECT_EQ(RelaunchListener::listen(home.home(), "game", application, held, error, loop), nullptr);
    EXPECT_TRUE(held);
    EXPECT_EQ(error, "another launch holds it");

    // Once the game has gone, the next launch takes the door left behind.
    listener.reset();
    listener = RelaunchListener::listen(home.home(), "game", application, held, error, loop);
    EXPECT_NE(listener, nullptr) << error;
    EXPECT_FALSE(held);
}

TEST_F(RelaunchListenerTest, AnOversizedAddressIsDroppedAndTheGameGoesOn) {
    testsupport::RecordingDiagnostics diagnostics;
    std::string error;
    const std::string huge(RelaunchListener::maxMessageBytes + 1, 'a');
    EXPECT_FALSE(RelaunchClient::handOver(home.home(), "game", huge, error));
    EXPECT_EQ(error, "the address is longer than 16384 bytes");

    // A sender that ignores the cap itself is cut off by the game.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto path = RelaunchListener::socketPath(home.home(), "game").string();
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int raw = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(raw, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(raw, huge.data(), huge.size(), MSG_NOSIGNAL), static_cast<ssize_t>(huge.size()));
    ::shutdown(raw, SHUT_WR);
    ASSERT_TRUE(testsupport::runUntil(loop, [&] { return !diagnostics.lines.empty(); }));
    ::close(raw);
    EXPECT_EQ(diagnostics.lines[0].text, "a later launch was dropped: its address is longer than 16384 bytes");
    EXPECT_TRUE(launches.empty());

    ASSERT_TRUE(handOver("skerrowin://next", error)) << error;
    EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{{"skerrowin://next"}}));
}

// Another local program sending launch after launch gets a few a second taken; the rest wait in the socket's
// short queue or are refused by the system, so the game neither keeps up with it nor piles them up.
TEST_F(RelaunchListenerTest, AFloodOfLaunchesIsTakenAFewASecond) {
    testsupport::ScopedVirtualClock clock;
    testsupport::RecordingDiagnostics diagnostics;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto path = RelaunchListener::socketPath(home.home(), "game").string();
    std::memcpy(address.sun_path, path.c_str(), path.size());
    std::atomic<bool> flooded = false;
    std::thread flood([&] {
        const std::string message = "skerrowin://play?scenar=flood.xml";
        for (int sent = 0; sent < 3000; ++sent) {
            const platform::FileDescriptor raw(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
            if (::connect(raw.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                ::send(raw.get(), message.data(), message.size(), MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        flooded = true;
    });
    while (!flooded) {
        testsupport::runFrames(loop, 1);
    }
    flood.join();
    testsupport::runFrames(loop, 5);
    EXPECT_EQ(launches.size(), RelaunchListener::maxLaunchesPerSecond);
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_EQ(diagnostics.lines[0].text, "later launches come faster than 4 a second: the others wait their turn");

    // The next second takes more of those waiting.
    clock->advance(1000);
    testsupport::runFrames(loop, 5);
    EXPECT_EQ(launches.size(), 2 * RelaunchListener::maxLaunchesPerSecond);
    EXPECT_EQ(launches.back(), std::vector<std::string>{"skerrowin://play?scenar=flood.xml"});
}

TEST(RelaunchListenerFolder, OnlyAnOwnerOnlyRuntimeFolderIsUsed) {
    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    std::string error;

    environment.set("XDG_RUNTIME_DIR", home.home().string());
    EXPECT_EQ(RelaunchListener::folder(error), home.home());

    ASSERT_EQ(::chmod(home.home().c_str(), 0755), 0);
    EXPECT_FALSE(RelaunchListener::folder(error).has_value());
    EXPECT_EQ(error, "XDG_RUNTIME_DIR \"" + home.home().string() + "\" is not this user's alone");

    environment.set("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_FALSE(RelaunchListener::folder(error).has_value());
    EXPECT_EQ(error, "XDG_RUNTIME_DIR \"relative/run\" is no folder");

    environment.unset("XDG_RUNTIME_DIR");
    EXPECT_FALSE(RelaunchListener::folder(error).has_value());
    EXPECT_EQ(error, "XDG_RUNTIME_DIR is not set");
}

} // namespace
