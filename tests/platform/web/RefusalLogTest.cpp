#include "platform/web/RefusalLog.h"

#include "support/RecordingDiagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::web {
namespace {

// The first refusals in full, then a count when the page closes; a page closed again starts afresh.
TEST(RefusalLogTest, WritesTheFirstRefusalsThenTheirCount) {
    testsupport::RecordingDiagnostics diagnostics;
    {
        RefusalLog log;
        log.setPage("http://a.test/page.html?token=abc");
        for (int index = 0; index < 12; ++index) {
            log.refused("refused " + std::to_string(index));
        }
        EXPECT_EQ(diagnostics.lines.size(), RefusalLog::shownLines);
        EXPECT_EQ(diagnostics.lines.back().text, "refused " + std::to_string(RefusalLog::shownLines - 1));
        log.close();
        ASSERT_EQ(diagnostics.lines.size(), RefusalLog::shownLines + 1);
        EXPECT_EQ(diagnostics.lines.back().text,
                  "7 more requests of the page \"http://a.test/page.html?token=***\" were refused");
        EXPECT_EQ(diagnostics.lines.back().level, "warning");
        log.refused("after");
        EXPECT_EQ(diagnostics.lines.back().text, "after");
    }
    // Nothing left to count.
    EXPECT_EQ(diagnostics.lines.size(), RefusalLog::shownLines + 2);
}

// Each page is counted on its own, named by its masked address: a later page's refusals are written in full
// again, and the count of the one before it names that one.
TEST(RefusalLogTest, CountsEachPageOnItsOwn) {
    testsupport::RecordingDiagnostics diagnostics;
    const auto refuse = [](RefusalLog& log, const std::string& page, int times) {
        for (int index = 0; index < times; ++index) {
            log.refused(page + " refused " + std::to_string(index));
        }
    };
    {
        RefusalLog log;
        log.setPage("http://a.test/one.html?token=abc");
        refuse(log, "one", 8);
        // The same page by its masked address: its count goes on.
        log.setPage("http://a.test/one.html?token=def");
        refuse(log, "one again", 1);
        log.setPage("http://a.test/two.html#secret=x");
        refuse(log, "two", 7);
        log.setPage("http://a.test/three.html");
        refuse(log, "three", 2);
    }
    std::vector<std::string> texts;
    for (const auto& line : diagnostics.lines) {
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "one refused 0",
                         "one refused 1",
                         "one refused 2",
                         "one refused 3",
                         "one refused 4",
                         "4 more requests of the page \"http://a.test/one.html?token=***\" were refused",
                         "two refused 0",
                         "two refused 1",
                         "two refused 2",
                         "two refused 3",
                         "two refused 4",
                         "2 more requests of the page \"http://a.test/two.html#secret=***\" were refused",
                         "three refused 0",
                         "three refused 1",
                     }));
}

} // namespace
} // namespace platform::web
