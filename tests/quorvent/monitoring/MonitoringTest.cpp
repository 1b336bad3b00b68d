/*
 * Drives the static Monitoring front with a processor that writes down what reaches it. An entry
 * goes from Monitoring::log, or from a shortcut such as L::info, through the installed
 * implementation to process() of its processor, in a record that also carries version, name, tags
 * and time. The installed implementation is global, so the fixture resets it around each of its
 * tests, and nothing is delivered before install(). Clock and random source are replaced for the
 * length of a scope, which makes elapsed times and ids exact.
 */
#include "quorvent/monitoring/Monitoring.h"

#include "platform/Diagnostics.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Error.h"
#include "quorvent/monitoring/Info.h"
#include "quorvent/monitoring/L.h"
#include "quorvent/monitoring/Verbose.h"
#include "quorvent/monitoring/Warning.h"
#include "quorvent/monitoring/impl/BaseMonitoring.h"

#include "support/RecordingLog.h"
#include "support/ScopedRandom.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::monitoring {
namespace {

// Writes down each call it gets, in order: "init" or "level|message|flags".
class SequenceProcessing : public LogProcessing {
public:
    void process(const LogData& data) override {
        calls.push_back(std::string(data.criticality) + "|" + std::string(data.message) + "|" + data.flagsToString());
        // Keeps the address, not a copy, to show that entries share one record. Whatever a test
        // needs of an earlier entry has to be copied here, as for elapsed and versions, since the
        // next entry overwrites the record.
        records.push_back(&data);
        elapsed.push_back(data.elapsedTime);
        versions.push_back(data.version + "/" + data.gameName);
    }
    void init() override { calls.push_back("init"); }

    std::vector<std::string> calls;
    std::vector<const LogData*> records;
    std::vector<double> elapsed;
    std::vector<std::string> versions;
};

class MonitoringTest : public ::testing::Test {
protected:
    void SetUp() override { Monitoring::reset(); }
    void TearDown() override { Monitoring::reset(); }

    // Leaves two calls in the processor before a test logs anything, "init" and the connection
    // line, so a test's first own entry is calls[2] but records[1].
    std::shared_ptr<impl::BaseMonitoring> install(const std::shared_ptr<SequenceProcessing>& processing) {
        auto implementation = std::make_shared<impl::BaseMonitoring>(processing, "user");
        Monitoring::init(clock->now(), "1.11.0", "skerrowin", implementation);
        return implementation;
    }

    testsupport::ScopedVirtualClock clock{1'709'456'707'000};
    std::shared_ptr<SequenceProcessing> processing = std::make_shared<SequenceProcessing>();
};

TEST_F(MonitoringTest, EntriesBeforeInitAreLostForGood) {
    Monitoring::log(Criticality::error, "too early", "engine");
    Monitoring::setName("ignored");
    EXPECT_EQ(Monitoring::getImpl(), nullptr);

    install(processing);
    // Only the calls made by init itself show up; nothing logged earlier was queued for later.
    EXPECT_EQ(processing->calls, (std::vector<std::string>{"init", "info|initialize log connection.|log ,boot"}));
}

TEST_F(MonitoringTest, InitInitialisesTheProcessorThenLogsTheConnection) {
    auto implementation = install(processing);
    EXPECT_EQ(Monitoring::getImpl(), implementation);
    EXPECT_EQ(processing->calls, (std::vector<std::string>{"init", "info|initialize log connection.|log ,boot"}));
    // Version and name are already in the record when init logs the connection line, so they must
    // be set before it.
    EXPECT_EQ(processing->versions, (std::vector<std::string>{"1.11.0/skerrowin"}));
}

TEST_F(MonitoringTest, ASecondInitWarnsTheOldProcessorAndStartsTheNewOne) {
    install(processing);
    auto next = std::make_shared<SequenceProcessing>();
    install(next);

    // The old processor gets the warning before it is replaced, and the new connection line goes
    // to next alone.
    EXPECT_EQ(processing->calls,
              (std::vector<std::string>{"init", "info|initialize log connection.|log ,boot",
                                        "warning|Initialize log implementationconnection, again.|log ,boot"}));
    EXPECT_EQ(next->calls, (std::vector<std::string>{"init", "info|initialize log connection.|log ,boot"}));
}

TEST_F(MonitoringTest, MissingTagsArriveAsEmptyTags) {
    install(processing);
    Monitoring::log(Criticality::info, "plain");
    Monitoring::log(Criticality::info, "null views", {}, {}, {});
    // A tag left out arrives as present but empty text, hence the two separators. Init's own line
    // differs: its third tag is absent, which gives "log ,boot" with no separator at the end.
    EXPECT_EQ(processing->calls.at(2), "info|plain| , ,");
    EXPECT_EQ(processing->calls.at(3), "info|null views| , ,");
}

TEST_F(MonitoringTest, ThePlatformsLinesJoinTheLogWithTheirOwnPosition) {
    install(processing);
    platform::Diagnostics::write("warning", "no web view", "webview", "src/platform/web/Browser.cpp", 42, "start");
    ASSERT_EQ(processing->calls.size(), 3u);
    EXPECT_EQ(processing->calls[2], "warning|no web view|webview , ,");
    // The class name is built from the path handed to Diagnostics::write, not from the place that
    // forwards the line.
    EXPECT_EQ(processing->records.back()->posInfos.className(), "platform.web.Browser");
    EXPECT_EQ(processing->records.back()->posInfos.lineNumber(), 42);
    Monitoring::reset();
    platform::Diagnostics::write("warning", "after the log went: to the error stream", "webview");
    EXPECT_EQ(processing->calls.size(), 3u);
}

TEST_F(MonitoringTest, EveryEntryReusesOneRecordAndCountsTimeFromInit) {
    install(processing);
    clock->advance(250);
    Monitoring::log(Criticality::debug, "first", "engine");
    clock->advance(750);
    Monitoring::log(Criticality::debug, "second", "engine");

    ASSERT_EQ(processing->records.size(), 3u);
    EXPECT_EQ(processing->records[1], processing->records[2]);
    // Each value counts from the start time given to init, not from the entry before: 0, then 250,
    // then 250 + 750 = 1000.
    EXPECT_EQ(processing->elapsed, (std::vector<double>{0, 250, 1000}));
}

TEST_F(MonitoringTest, TheRecordCarriesTheRunsContext) {
    struct Context : LogProcessing {
        void process(const LogData& data) override {
            seen = data.version + "|" + data.gameName + "|" + data.specificId + "|" + data.userId + "|" +
                   data.deploymentType;
            stamp = data.sendingTimestamp ? data.sendingTimestamp->getTime() : -1;
        }
        void init() override {}
        std::string seen;
        double stamp = 0;
    };
    auto context = std::make_shared<Context>();
    auto implementation = std::make_shared<impl::BaseMonitoring>(context, "42");
    Monitoring::init(clock->now(), "1.11.0", "skerrowin", implementation);
    EXPECT_EQ(context->seen, "1.11.0|skerrowin|unknown|42|prod");

    // The setters show in entries logged afterwards. The specific id is changed on the
    // implementation, version and name through Monitoring; user id and deployment type stay as
    // they were.
    Monitoring::setVersion("2.0.0");
    Monitoring::setName("other");
    implementation->changeSpecificId("device-7");
    // Moves the clock off the time of init, so a timestamp left over from the connection line
    // would fail the last check.
    clock->advance(5);
    Monitoring::log(Criticality::info, "m");
    EXPECT_EQ(context->seen, "2.0.0|other|device-7|42|prod");
    EXPECT_EQ(context->stamp, clock->now());
}

TEST_F(MonitoringTest, TheSessionIdIsDrawnFromTheRandomSource) {
    struct Draw {
        double random;
        int32_t id;
    };
    // The id is the draw times 2147483000, rounded down: 0.5 gives 1073741500, and the largest
    // double below 1 gives 2147482999, so the end of the range is not reached.
    for (auto draw : {Draw{0.0, 0}, Draw{0.5, 1'073'741'500}, Draw{0.9999999999999999, 2'147'482'999}}) {
        testsupport::ScopedRandom random({draw.random});
        EXPECT_EQ(impl::BaseMonitoring(processing, "u").sessionId(), draw.id) << draw.random;
    }
}

TEST_F(MonitoringTest, ARandomSourceOutOfRangeCannotMakeAnIdOutOfRange) {
    // Merely scaled, 1.0 would give 2147483000, one past the largest id, and -0.5 a negative
    // number; both become 0.
    testsupport::ScopedRandom random({1.0, -0.5});
    EXPECT_EQ(impl::BaseMonitoring(processing, "u").sessionId(), 0);
    EXPECT_EQ(impl::BaseMonitoring(processing, "u").sessionId(), 0);
}

struct ShortcutCase {
    const char* name;
    std::function<void()> call;
    const char* expected;
};

TEST_F(MonitoringTest, ShortcutsLogAtTheirLevel) {
    install(processing);
    std::vector<ShortcutCase> cases{
        {"L::debug", [] { L::debug("m", "a"); }, "debug|m|a , ,"},
        {"L::verbose", [] { L::verbose("m", "a", "b"); }, "verbose|m|a ,b ,"},
        {"L::info", [] { L::info("m"); }, "info|m| , ,"},
        {"L::warning", [] { L::warning("m", "a", "b", "c"); }, "warning|m|a ,b ,c"},
        {"L::error", [] { L::error("m", "a"); }, "error|m|a , ,"},
        {"L::critical", [] { L::critical("m", "a"); }, "critical|m|a , ,"},
        {"Error::log", [] { Error::log("m", "a"); }, "error|m|a , ,"},
        {"Info::log", [] { Info::log("m", "a"); }, "info|m|a , ,"},
        {"Verbose::log", [] { Verbose::log("m", "a"); }, "verbose|m|a , ,"},
        {"Warning::log", [] { Warning::log("m", "a"); }, "warning|m|a , ,"},
    };
    // The cases share one processor whose list keeps growing, so only the newest call is compared.
    for (const auto& test : cases) {
        test.call();
        EXPECT_EQ(processing->calls.back(), test.expected) << test.name;
    }
}

TEST(RecordingLog, RecordsWhatCodeLogs) {
    testsupport::RecordingLog log;
    EXPECT_TRUE(log.entries().empty());
    Monitoring::log(Criticality::warning, "file \"x.png\" not found", "assets", "file");

    EXPECT_TRUE(log.contains("warning", "file \"x.png\" not found"));
    EXPECT_FALSE(log.contains("error", "file \"x.png\" not found"));
    // contains() is asked with the whole message, mentions() with a piece of it.
    EXPECT_TRUE(log.mentions("warning", "x.png"));
    EXPECT_EQ(log.entries().at(0).flag1, "assets");
    EXPECT_EQ(log.entries().at(0).flag2, "file");
    EXPECT_EQ(log.entries().at(0).className, "quorvent.monitoring.MonitoringTest");
}

} // namespace
} // namespace quorvent::monitoring
