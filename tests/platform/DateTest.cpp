/*
 * Checks Date's formatting, its building from local fields and its reading of the clock. Tests
 * with fixed expected times run in the DateInZone fixture, which pins the zone to UTC; the others
 * hold in whatever zone the machine has.
 */
#include "platform/Date.h"

#include "support/ScopedEnvironment.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <optional>

namespace platform {
namespace {

// Runs a test in a fixed time zone and restores the machine's zone afterwards.
class DateInZone : public ::testing::Test {
protected:
    void SetUp() override {
        m_environment.emplace();
        m_environment->set("TZ", "UTC0");
        tzset();
    }
    void TearDown() override {
        m_environment.reset();
        // tzset reads TZ, so the old value has to be back before this call.
        tzset();
    }

    std::optional<testsupport::ScopedEnvironment> m_environment;
};

TEST_F(DateInZone, FormatsTheLocalTime) {
    Date date(1'709'456'707'000); // 2024-03-03 09:05:07 UTC
    EXPECT_EQ(date.format("%Y-%m-%d %H:%M:%S"), "2024-03-03 09:05:07");
    EXPECT_EQ(date.format("%Y%m%d_%H%M%S"), "20240303_090507");
}

TEST_F(DateInZone, MillisecondsBeforeTheEpochBelongToTheSecondBefore) {
    // -1 ms rounds down to second -1; cutting towards zero would give 1970-01-01 00:00:00.
    EXPECT_EQ(Date(-1).format("%Y-%m-%d %H:%M:%S"), "1969-12-31 23:59:59");
}

TEST_F(DateInZone, LocalFieldsGiveTheMoment) {
    EXPECT_EQ(Date::local(2024, 3, 3, 9, 5, 7).getTime(), 1'709'456'707'000);
}

TEST(Date, LocalFieldsRoundTripInAnyZone) {
    Date date = Date::local(2024, 12, 31, 23, 59, 58);
    EXPECT_EQ(date.format("%Y-%m-%d %H:%M:%S"), "2024-12-31 23:59:58");
}

TEST(Date, AMomentThatCannotBeShownFormatsAsEmpty) {
    EXPECT_EQ(Date(std::numeric_limits<double>::quiet_NaN()).format("%Y"), "");
    EXPECT_EQ(Date(std::numeric_limits<double>::infinity()).format("%Y"), "");
    // 1e300 is finite but far beyond the range of a 64-bit count of seconds.
    EXPECT_EQ(Date(1e300).format("%Y"), "");
}

TEST(Date, NowIsTheClocksWallTime) {
    testsupport::ScopedVirtualClock clock(123'456);
    EXPECT_EQ(Date::now().getTime(), 123'456);
}

} // namespace
} // namespace platform
