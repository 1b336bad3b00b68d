#include "quorvent/monitoring/process/LogTracer.h"

#include "platform/Date.h"
#include "quorvent/monitoring/LogData.h"

#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvent::monitoring::process {
namespace {

// Content that cannot be read stops play: the player learns it on the terminal, not only in the log file. What
// the message quotes is shown there, never obeyed as a terminal's escape.
TEST(LogTracerTest, OnlyEntriesThatStopPlayReachTheStandardErrorStream) {
    testsupport::ScopedVirtualClock clock{platform::Date::local(2024, 3, 3, 9, 5, 7).getTime()};
    const struct {
        std::string_view criticality;
        std::string printed;
    } cases[] = {
        {"critical", "[2024-03-03 09:05:07][critical] at [GameStart.cpp][l.99] : No scenario \"\\x1b[2J\"\n"},
        {"error", ""},
        {"warning", ""},
        {"info", ""},
    };
    for (const auto& entry : cases) {
        LogData data("prod", 0, "u");
        data.criticality = entry.criticality;
        data.message = "No scenario \"\x1B[2J\"";
        data.posInfos = PosInfos("/src/game/GameStart.cpp", 99, "addScenario");
        LogTracer tracer;
        testing::internal::CaptureStderr();
        tracer.process(data);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), entry.printed) << entry.criticality;
    }
}

} // namespace
} // namespace quorvent::monitoring::process
