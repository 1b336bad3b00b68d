/*
 * Checks how FlashMonitoring comes by its user id and session id, and what Monitoring::init
 * installs by default. The user id is looked up in the shared object "quorvent" and is drawn and
 * stored if none is there, while the session id is drawn anew for each run. Tests that store
 * something open a TempHome before they build a FlashMonitoring, so that ids of other runs do not
 * mix in.
 */
#include "quorvent/monitoring/impl/FlashMonitoring.h"

#include "platform/SharedObject.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/process/LogFlashSocket.h"
#include "quorvent/monitoring/process/LogTracer.h"
#include "quorvent/monitoring/process/MultiProcessing.h"

#include "support/ScopedEnvironment.h"
#include "support/ScopedRandom.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace quorvent::monitoring::impl {
namespace {

// A single LogTracer, where Monitoring::init without an implementation sets up a LogFlashSocket as
// well.
std::shared_ptr<LogProcessing> quiet() {
    return std::make_shared<process::LogTracer>();
}

TEST(FlashMonitoring, TheUserIdIsDrawnOnceAndKeptBetweenRuns) {
    testsupport::TempHome home;
    // Draws are used in order, user id first and session id second. The second run finds its user
    // id stored and takes just one draw, so 0.75 becomes its session id: 0.75 * 2147483000 =
    // 1610612250.
    testsupport::ScopedRandom random({0.25, 0.5, 0.75});

    FlashMonitoring firstRun(quiet());
    EXPECT_EQ(firstRun.userId(), "536870750"); // 0.25 of the id range
    EXPECT_EQ(firstRun.sessionId(), 1'073'741'500);
    auto stored = platform::SharedObject::getLocal("quorvent");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->data["userid"], 536870750);
    EXPECT_TRUE(stored->data["userid"].is_number());

    FlashMonitoring secondRun(quiet());
    EXPECT_EQ(secondRun.userId(), "536870750");
    EXPECT_EQ(secondRun.sessionId(), 1'610'612'250); // a fresh session
}

TEST(FlashMonitoring, IdsAreWholeNumbersBelowTheRange) {
    testsupport::TempHome home;
    FlashMonitoring monitoring(quiet());
    long long user = std::stoll(monitoring.userId());
    EXPECT_GE(user, 0);
    EXPECT_LT(user, 2'147'483'000);
    EXPECT_GE(monitoring.sessionId(), 0);
    EXPECT_LT(monitoring.sessionId(), 2'147'483'000);
}

struct StoredIdCase {
    const char* json;
    const char* userId;
};

std::ostream& operator<<(std::ostream& out, const StoredIdCase& test) {
    return out << test.json;
}

class StoredUserId : public ::testing::TestWithParam<StoredIdCase> {};

TEST_P(StoredUserId, IsReadAsText) {
    testsupport::TempHome home;
    // The file has to exist before FlashMonitoring is built, or an id would be drawn instead.
    std::filesystem::create_directories(home.storage() / "shared-objects");
    std::ofstream(home.storage() / "shared-objects" / "quorvent.json") << GetParam().json;
    EXPECT_EQ(FlashMonitoring(quiet()).userId(), GetParam().userId);
}

// A whole number is written without a fraction, so 77.0 becomes "77" while 1.5 keeps its digits;
// text is taken unchanged.
INSTANTIATE_TEST_SUITE_P(Values, StoredUserId,
                         ::testing::Values(StoredIdCase{R"({"userid": 77})", "77"},
                                           StoredIdCase{R"({"userid": 77.0})", "77"},
                                           StoredIdCase{R"({"userid": 1.5})", "1.5"},
                                           StoredIdCase{R"({"userid": "abc"})", "abc"}));

TEST(FlashMonitoring, ANullUserIdIsReplacedByADrawnOne) {
    testsupport::TempHome home;
    testsupport::ScopedRandom random({0.5});
    std::filesystem::create_directories(home.storage() / "shared-objects");
    // A null counts as no id. Storing the drawn one leaves the other keys of the file in place.
    std::ofstream(home.storage() / "shared-objects" / "quorvent.json") << R"({"userid": null, "other": 1})";

    EXPECT_EQ(FlashMonitoring(quiet()).userId(), "1073741500");
    auto stored = platform::SharedObject::getLocal("quorvent");
    EXPECT_EQ(stored->data["userid"], 1073741500);
    EXPECT_EQ(stored->data["other"], 1);
}

TEST(FlashMonitoring, AFailedWriteKeepsTheDrawnIdForThisRun) {
    testsupport::TempHome home;
    testsupport::ScopedRandom random({0.5});
    // Opening the storage path for writing makes a plain file there, so no folder can be created
    // under that name and the id cannot be saved.
    std::ofstream(home.storage()) << "a file where the folder should be";
    EXPECT_EQ(FlashMonitoring(quiet()).userId(), "1073741500");
}

TEST(FlashMonitoring, NoStorageFolderLeavesTheUserUnknown) {
    testsupport::ScopedEnvironment environment;
    // With all three variables gone there is no place to keep an id, and the result is the text
    // "unknown" in place of a drawn number.
    environment.unset("QUORVENT_HOME");
    environment.unset("XDG_DATA_HOME");
    environment.unset("HOME");
    EXPECT_EQ(FlashMonitoring(quiet()).userId(), "unknown");
}

TEST(FlashMonitoring, DefaultsToATracerAndAnIdleNetworkProcessor) {
    testsupport::TempHome home;
    // The log is global: an implementation left by another test would still be installed when init
    // runs. The reset at the end likewise keeps this one from the next test.
    Monitoring::reset();
    Monitoring::init(0, "1.11.0", "skerrowin");

    auto installed = std::dynamic_pointer_cast<FlashMonitoring>(Monitoring::getImpl());
    ASSERT_NE(installed, nullptr);
    auto fanOut = std::dynamic_pointer_cast<process::MultiProcessing>(installed->getLogProcessing());
    ASSERT_NE(fanOut, nullptr);
    const auto& processors = fanOut->getProcessors();
    ASSERT_EQ(processors.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<process::LogTracer>(processors[0]), nullptr);
    auto network = std::dynamic_pointer_cast<process::LogFlashSocket>(processors[1]);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->port(), 4040);
    EXPECT_EQ(network->host(), "");
    // No log server is configured: after init it is still not connected, so nothing goes out.
    EXPECT_FALSE(network->isConnected());
    Monitoring::reset();
}

} // namespace
} // namespace quorvent::monitoring::impl
