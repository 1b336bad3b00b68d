#include "platform/web/RefusalLog.h"

#include "support/RecordingDiagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::web {
namespace {

// The first refusals in full, then a count when the page closes; a page closed again starts afresh.
TEST(RefusalLogTest, WritesTheFirstRefusalsThenTheirCount) {
    testsupport::RecordingDiagnostics diagnostics;
    {
        RefusalLog log;
        for (int index = 0; index < 12; ++index) {
            log.refused("refused " + std::to_string(index));
        }
        EXPECT_EQ(diagnostics.lines.size(), RefusalLog::shownLines);
        EXPECT_EQ(diagnostics.lines.back().text, "refused " + std::to_string(RefusalLog::shownLines - 1));
        log.close();
        ASSERT_EQ(diagnostics.lines.size(), RefusalLog::shownLines + 1);
        EXPECT_EQ(diagnostics.lines.back().text, "7 more requests of the page were refused");
        EXPECT_EQ(diagnostics.lines.back().level, "warning");
        log.refused("after");
        EXPECT_EQ(diagnostics.lines.back().text, "after");
    }
    // Nothing left to count.
    EXPECT_EQ(diagnostics.lines.size(), RefusalLog::shownLines + 2);
}

} // namespace
} // namespace platform::web
