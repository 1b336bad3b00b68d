#include "quorvent/monitoring/LogText.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvent::monitoring {
namespace {

// An id of megabytes from a file or a page makes no log line of megabytes.
TEST(LogTextTest, LongQuotedTextsAreCutBeforeACharacterWithTheirSize) {
    const std::string atCap(LogText::maxQuotedBytes, 'a');
    const std::string letters(LogText::maxQuotedBytes - 1, 'a');
    const std::string eAcute = "\xC3\xA9";
    const struct {
        std::string message;
        std::string logged;
    } cases[] = {
        {"no quotes " + std::string(5000, 'x'), "no quotes " + std::string(5000, 'x')},
        {"model \"" + atCap + "\" left out", "model \"" + atCap + "\" left out"},
        {"model \"" + atCap + "b\" left out", "model \"" + atCap + "...\" (1025 bytes) left out"},
        // The cap falls inside the two bytes of a letter, which goes whole to the part cut.
        {"\"" + letters + eAcute + "\"", "\"" + letters + "...\" (1025 bytes)"},
        {"a \"" + std::string(8 << 20, 'i') + "\" and \"b\", then \"" + std::string(2000, 'j'),
         "a \"" + std::string(1024, 'i') + "...\" (8388608 bytes) and \"b\", then \"" + std::string(1024, 'j') +
             "...\" (2000 bytes)"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(LogText::cutLongQuotes(entry.message), entry.logged) << entry.message.substr(0, 40);
    }
}

TEST(LogTextTest, LogLinesCarryTheCutText) {
    testsupport::RecordingLog log;
    const std::string id(8 << 20, 'i');
    Monitoring::log(Criticality::error, platform::ecma::formatText("model {} not found", platform::ecma::inQuotes(id)),
                    "assets");
    EXPECT_TRUE(log.contains("error", "model \"" + std::string(1024, 'i') + "...\" (8388608 bytes) not found"));
}

} // namespace
} // namespace quorvent::monitoring
