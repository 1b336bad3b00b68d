#include "platform/sensors/Geolocation.h"

#include "platform/MainLoop.h"
#include "platform/events/GeolocationEvent.h"
#include "platform/events/PermissionEvent.h"
#include "platform/events/StatusEvent.h"
#include "platform/sensors/GeoClueLocation.h"
#include "platform/sensors/ScriptedLocation.h"
#include "support/RecordingDiagnostics.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::PermissionStatus;
using platform::events::Event;
using platform::events::GeolocationEvent;
using platform::events::PermissionEvent;
using platform::events::StatusEvent;
using platform::sensors::GeoClueLocation;
using platform::sensors::Geolocation;
using platform::sensors::LocationFix;
using platform::sensors::ScriptedLocation;

namespace {

// One geolocation over a scripted source, writing down what it sends, on a virtual clock.
class GeolocationTest : public ::testing::Test {
protected:
    explicit GeolocationTest(PermissionStatus permission = PermissionStatus::granted)
        : source(std::make_shared<ScriptedLocation>(permission)) {
        Geolocation::setSource(source);
        geolocation = std::make_unique<Geolocation>(loop);
        geolocation->addEventListener(GeolocationEvent::UPDATE, [this](Event& event) {
            const auto& update = dynamic_cast<GeolocationEvent&>(event);
            heard.push_back("update " + std::to_string(update.latitude()).substr(0, 4) + " at " +
                            std::to_string(static_cast<int>(platform::Clock::current().getTimer())));
        });
        geolocation->addEventListener(
            StatusEvent::STATUS, [this](Event& event) { heard.push_back(dynamic_cast<StatusEvent&>(event).code()); });
        geolocation->addEventListener(PermissionEvent::PERMISSION_STATUS, [this](Event& event) {
            heard.push_back(dynamic_cast<PermissionEvent&>(event).status() == PermissionStatus::granted
                                ? "permission granted"
                                : "permission refused");
        });
    }
    ~GeolocationTest() override {
        geolocation.reset();
        Geolocation::setSource(nullptr);
    }

    void runFor(double ms) {
        for (double spent = 0; spent < ms; spent += 500) {
            clock->advance(500);
            loop.runFrame();
        }
    }

    testsupport::ScopedVirtualClock clock;
    platform::MainLoop loop;
    std::shared_ptr<ScriptedLocation> source;
    std::unique_ptr<Geolocation> geolocation;
    std::vector<std::string> heard;
};

TEST_F(GeolocationTest, UpdatesComeAtTheRequestedIntervalWhileNotMuted) {
    geolocation->setRequestedUpdateInterval(2000);
    geolocation->setRequestedUpdateInterval(-5);
    runFor(2000);
    EXPECT_TRUE(heard.empty()) << "no position yet";

    source->moveTo({48.5, -1.25, 12});
    runFor(2000);
    source->moveTo({47.1, 2, 30});
    runFor(2000);
    source->mute(true);
    runFor(4000);
    source->mute(false);
    runFor(2000);
    EXPECT_EQ(heard, (std::vector<std::string>{"update 48.5 at 4000", "update 47.1 at 6000", "Geolocation.Muted",
                                               "Geolocation.Unmuted", "update 47.1 at 12000"}));
}

class GeolocationQuestionTest : public GeolocationTest {
protected:
    GeolocationQuestionTest() : GeolocationTest(PermissionStatus::unknown) {}
};

// The answer comes in a gap, never inside the call that asked; an answer known already is sent again to
// whoever asks.
TEST_F(GeolocationQuestionTest, TheAnswerComesBetweenFrames) {
    EXPECT_TRUE(geolocation->muted());
    geolocation->requestPermission();
    runFor(1000);
    EXPECT_TRUE(heard.empty());

    source->answerPermission(PermissionStatus::granted);
    EXPECT_TRUE(heard.empty());
    loop.runFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"permission granted", "Geolocation.Unmuted"}));
    EXPECT_FALSE(geolocation->muted());

    heard.clear();
    geolocation->requestPermission();
    EXPECT_TRUE(heard.empty());
    loop.runFrame();
    EXPECT_EQ(heard, std::vector<std::string>{"permission granted"});

    heard.clear();
    source->answerPermission(PermissionStatus::denied);
    loop.runFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"permission refused", "Geolocation.Muted"}));
}

// True while one of glib's worker pool threads runs in this process (not its spawner).
bool glibPoolThreadRuns() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "pool" || (name.starts_with("pool-") && name != "pool-spawner")) {
            return true;
        }
    }
    return false;
}

// The bus probe runs in glib's worker threads, which idle on for a while once done. A later test that forks
// would copy their memory without them, and the sanitizer's leak check in the child would count it lost:
// they are stopped as soon as they idle (within a second or so).
struct GlibWorkersStopped {
    ~GlibWorkersStopped() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (glibPoolThreadRuns() && std::chrono::steady_clock::now() < deadline) {
            g_thread_pool_stop_unused_threads();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

// A desktop without a location service on its system bus: location is not supported, and saying so takes
// no more than the probe's bound.
TEST(GeoClueLocationTest, WithoutALocationServiceLocationIsNotSupported) {
    const GlibWorkersStopped workersStopped;
    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (home.home() / "no-bus").string());
    testsupport::RecordingDiagnostics diagnostics;
    platform::MainLoop loop;
    Geolocation::setSource(std::make_shared<GeoClueLocation>(loop));
    EXPECT_FALSE(Geolocation::isSupported());
    EXPECT_FALSE(Geolocation::isSupported());
    EXPECT_EQ(Geolocation::permissionStatus(), PermissionStatus::unknown);
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_EQ(diagnostics.lines[0].text, "no location service answers on the system bus");

    // Asking anyway changes nothing and leaves nothing running.
    Geolocation geolocation(loop);
    geolocation.requestPermission();
    loop.runFrame();
    EXPECT_EQ(Geolocation::permissionStatus(), PermissionStatus::unknown);
    Geolocation::setSource(nullptr);
}

} // namespace
