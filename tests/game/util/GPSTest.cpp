#include "game/util/GPS.h"

#include "game/util/GPSData.h"
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "platform/app/DeviceScript.h"
#include "platform/sensors/GeoClueLocation.h"
#include "platform/sensors/Geolocation.h"
#include "platform/sensors/ScriptedLocation.h"
#include "support/RecordingLog.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using platform::PermissionStatus;
using platform::sensors::Geolocation;
using platform::sensors::ScriptedLocation;
using util::GPS;
using util::GPSData;

namespace {

TEST(GPSDataTest, TheJsonTextHasEachNumberInQuotesAndNoBlank) {
    const struct {
        double lat, lon, acc;
        const char* json;
    } cases[] = {
        {0, 0, 0, R"({"lat":"0","lon":"0","acc":"0"})"},
        {48.5, -1.25, 12, R"({"lat":"48.5","lon":"-1.25","acc":"12"})"},
        {-33.8688, 151.2093, 0.1, R"({"lat":"-33.8688","lon":"151.2093","acc":"0.1"})"},
        {1e-7, 180, 1e21, R"({"lat":"1e-7","lon":"180","acc":"1e+21"})"},
        {std::nan(""), -0.0, 65.000000001, R"({"lat":"NaN","lon":"0","acc":"65.000000001"})"},
    };
    for (const auto& c : cases) {
        GPSData data;
        data.lat = c.lat;
        data.lon = c.lon;
        data.acc = c.acc;
        EXPECT_EQ(data.toJsonStr(), c.json);
    }
}

// The game's location service over a scripted device, on a virtual clock.
class GPSTest : public ::testing::Test {
protected:
    explicit GPSTest(PermissionStatus permission = PermissionStatus::granted)
        : source(std::make_shared<ScriptedLocation>(permission)) {
        Geolocation::setSource(source);
    }
    ~GPSTest() override {
        gps.reset();
        Geolocation::setSource(nullptr);
    }

    void runFor(double ms) {
        for (double spent = 0; spent < ms; spent += 250) {
            clock->advance(250);
            platform::MainLoop::instance().runFrame();
        }
    }

    testsupport::ScopedVirtualClock clock;
    testsupport::RecordingLog log;
    std::shared_ptr<ScriptedLocation> source;
    std::unique_ptr<GPS> gps = std::make_unique<GPS>();
    int initDone = 0;
};

// The position is read every 2000 ms; between two reads the game sees the one read last, and a muted
// device keeps the last position.
TEST_F(GPSTest, ThePositionIsReadEveryTwoSeconds) {
    gps->init([this] { ++initDone; });
    EXPECT_EQ(initDone, 1) << "an allowed location answers at once";
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"0","lon":"0","acc":"0"})");

    source->moveTo({48.5, -1.25, 12});
    runFor(1750);
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"0","lon":"0","acc":"0"})");
    runFor(250);
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"48.5","lon":"-1.25","acc":"12"})");

    source->moveTo({47.25, 2, 30});
    runFor(1750);
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"48.5","lon":"-1.25","acc":"12"})");
    runFor(250);
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"47.25","lon":"2","acc":"30"})");

    source->mute(true);
    source->moveTo({10, 20, 5});
    runFor(4000);
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"47.25","lon":"2","acc":"30"})");
    source->mute(false);
    runFor(2000);
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"10","lon":"20","acc":"5"})");
    EXPECT_EQ(initDone, 1);
}

class GPSQuestionTest : public GPSTest {
protected:
    GPSQuestionTest() : GPSTest(PermissionStatus::unknown) {}
};

TEST_F(GPSQuestionTest, AGrantedAnswerStartsTheUpdatesAndEveryAnswerCallsBack) {
    gps->init([this] { ++initDone; });
    source->moveTo({48.5, -1.25, 12});
    runFor(3000);
    EXPECT_EQ(initDone, 0) << "the start-up waits for the answer";

    source->answerPermission(PermissionStatus::granted);
    runFor(250);
    EXPECT_EQ(initDone, 1);
    EXPECT_TRUE(log.contains("info", "GPS permission granted"));
    EXPECT_EQ(log.entries().back().flag1, "gps");
    EXPECT_EQ(log.entries().back().flag2, "permission");
    runFor(2000);
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"48.5","lon":"-1.25","acc":"12"})");

    // The listener stays: a later answer logs again and calls back again.
    source->answerPermission(PermissionStatus::denied);
    runFor(250);
    EXPECT_EQ(initDone, 2);
    EXPECT_TRUE(log.contains("info", "GPS permission denied"));
}

TEST_F(GPSQuestionTest, ARefusedAnswerLeavesThePositionAtZero) {
    gps->init([this] { ++initDone; });
    source->moveTo({48.5, -1.25, 12});
    source->answerPermission(PermissionStatus::denied);
    runFor(250);
    EXPECT_EQ(initDone, 1);
    EXPECT_EQ(log.count("info", "GPS permission denied"), 1u);
    runFor(6000);
    EXPECT_EQ(gps->getDataJson(), R"({"lat":"0","lon":"0","acc":"0"})");
}

// A headless run's device script: the location permission granted, refused or answered late, and the
// positions at their times, read every 2000 ms from the answer on (2750, 4750...).
TEST(GPSDeviceScriptTest, TheGameFollowsTheScriptedDevice) {
    const struct {
        const char* script;
        int doneAtMs;
        const char* answerLogged;
        const char* jsonAt5000;
    } cases[] = {
        {"1000ms 48.5 -1.25 12\n", 0, nullptr, R"({"lat":"48.5","lon":"-1.25","acc":"12"})"},
        {"0ms location denied\n1000ms 48.5 -1.25 12\n", 250, "GPS permission denied",
         R"({"lat":"0","lon":"0","acc":"0"})"},
        {"2500ms location granted\n1000ms 48.5 -1.25 12\n4800ms 40 3 7\n", 2750, "GPS permission granted",
         R"({"lat":"48.5","lon":"-1.25","acc":"12"})"},
    };
    for (const auto& c : cases) {
        testsupport::ScopedVirtualClock clock;
        testsupport::RecordingLog log;
        std::vector<std::string> errors;
        platform::app::DeviceScript::parse(c.script, "device.txt", errors).play();
        ASSERT_TRUE(errors.empty());
        GPS gps;
        int doneAt = -1;
        gps.init([&] { doneAt = static_cast<int>(platform::Clock::current().getTimer()); });
        for (int at = 250; at <= 5000; at += 250) {
            clock->advance(250);
            platform::MainLoop::instance().runFrame();
        }
        EXPECT_EQ(doneAt, c.doneAtMs) << c.script;
        if (c.answerLogged != nullptr) {
            EXPECT_EQ(log.count("info", c.answerLogged), 1u) << c.script;
        }
        EXPECT_EQ(gps.getDataJson(), c.jsonAt5000) << c.script;
    }
    Geolocation::setSource(nullptr);
}

// No location service on the desktop: location is not supported, the callback comes at once and the game
// goes on with the position at zero.
TEST(GPSWithoutServiceTest, LocationIsNotSupportedAndTheStartGoesOn) {
    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    environment.set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (home.home() / "no-bus").string());
    Geolocation::setSource(std::make_shared<platform::sensors::GeoClueLocation>());
    testsupport::RecordingLog log;
    int initDone = 0;
    GPS gps;
    gps.init([&] { ++initDone; });
    EXPECT_EQ(initDone, 1);
    EXPECT_TRUE(log.contains("info", "GPS not supported"));
    EXPECT_EQ(log.entries().back().flag1, "gps");
    EXPECT_EQ(log.entries().back().className, "util.GPS");
    EXPECT_EQ(gps.getDataJson(), R"({"lat":"0","lon":"0","acc":"0"})");
    Geolocation::setSource(nullptr);
}

} // namespace
