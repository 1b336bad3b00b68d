#include "quorvent/standard/scripts/parser/ModuleParserRunner.h"

#include "platform/Clock.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/standard/scripts/components/ModuleContent.h"
#include "quorvent/standard/scripts/parser/ModuleParser.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace quorvent::standard::scripts::parser {
namespace {

// A clock that moves on by a fixed step each time it is read, as if every parse unit took that long.
class ReadingClock : public platform::Clock {
public:
    explicit ReadingClock(std::int32_t step) : m_step(step) {}
    std::int32_t getTimer() const override {
        const std::int32_t now = m_now;
        m_now += m_step;
        return now;
    }
    double now() const override { return m_now; }
    void waitUntil(double timer) override { m_now = static_cast<std::int32_t>(timer); }

private:
    std::int32_t m_step;
    mutable std::int32_t m_now = 0;
};

// Six "Click" trigger objects, each running the one action for a door of its own: twelve wiring units
// (a trigger each, and a move to the next trigger object or the end).
std::string sixDoors() {
    std::string values;
    std::string triggers;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        values += R"(<Object descriptor="quorvent.scripts.functionString.StringValue" id="d)" + n +
                  R"(" scope="TEMP" value="door)" + n + R"("/>)";
        triggers += R"(<Object descriptor="Click"><GraphicNode id="t)" + n +
                    R"("><Parameters><Parameter index="0" id="d)" + n +
                    R"("/><Parameter index="1" id="e"/></Parameters></GraphicNode></Object>)";
    }
    return R"(<Module name="Doors"><Actions><Object descriptor="quorvent.scripts.actions.standard.Empty">)"
           R"(<GraphicNode id="e"/></Object></Actions><Values>)" +
           values + "</Values><Triggers>" + triggers + "</Triggers></Module>";
}

// What running the six doors' parse to its end, a call at a time within the allowance, came to.
struct SixDoorsRun {
    int calls = 0;
    double progressAfterSecondCall = std::numeric_limits<double>::quiet_NaN();
    int readies = 0;
    std::size_t instances = 0;
    bool lastDoorFound = false;
};

SixDoorsRun runSixDoors(double allowance) {
    pugi::xml_document document;
    auto content = std::make_shared<components::ModuleContent>();
    SixDoorsRun run;
    auto parser = std::make_shared<ModuleParser>(
        testsupport::parseXml(document, sixDoors()), nullptr, content, nullptr, nullptr, nullptr, nullptr,
        [&run] { ++run.readies; }, nullptr, nullptr);
    auto runner = std::make_shared<ModuleParserRunner>(parser);
    while (!runner->isFinished() && run.calls < 100) {
        runner->parse(allowance);
        if (++run.calls == 2) {
            run.progressAfterSecondCall = runner->getProgress();
        }
    }
    run.instances = content->triggerTable.instanceCount();
    run.lastDoorFound = content->find("door5", "Click") != nullptr;
    return run;
}

TEST(ModuleParserRunnerTest, WiringUnitsShareACallWhileTheAllowanceWouldHoldTheLongestOfThem) {
    quorvent::scripts::ScriptClasses::registerAll(tools::factory::ClassRegistry::global());
    struct Case {
        std::int32_t millisecondsPerReading;
        int calls;
        double progressAfterSecondCall;
    };
    // Step one and step three take a call each; between them the twelve wiring units, 12, 4 or 1 a call.
    for (const Case& c : {Case{0, 3, 0.8}, Case{10, 5, 0.2 + 2 * 0.1}, Case{60, 14, 0.2 + 0.1}}) {
        SCOPED_TRACE(c.millisecondsPerReading);
        platform::Clock::use(std::make_shared<ReadingClock>(c.millisecondsPerReading));
        const SixDoorsRun run = runSixDoors(0.05);
        platform::Clock::use(nullptr);
        EXPECT_NEAR(run.progressAfterSecondCall, c.progressAfterSecondCall, 1e-9);
        EXPECT_EQ(run.calls, c.calls);
        EXPECT_EQ(run.readies, 1);
        EXPECT_EQ(run.instances, 6u);
        EXPECT_TRUE(run.lastDoorFound);
    }
}

// A clock that stands still for its first readings, then moves on by a fixed step each time it is read.
class LateClock : public platform::Clock {
public:
    LateClock(int stillReadings, std::int32_t step) : m_still(stillReadings), m_step(step) {}
    std::int32_t getTimer() const override {
        if (m_readings++ >= m_still) {
            m_now += m_step;
        }
        return m_now;
    }
    double now() const override { return m_now; }
    void waitUntil(double timer) override { m_now = static_cast<std::int32_t>(timer); }

private:
    int m_still;
    std::int32_t m_step;
    mutable int m_readings = 0;
    mutable std::int32_t m_now = 0;
};

TEST(ModuleParserRunnerTest, UnitsBelowTheClocksResolutionShareReadingsUntilOneShowsTimePass) {
    quorvent::scripts::ScriptClasses::registerAll(tools::factory::ClassRegistry::global());
    struct Case {
        int stillReadings;
        double allowance;
        double progressAfterSecondCall;
    };
    // Step one's call reads the clock twice. In the wiring call the start and the first unit's reading show
    // nothing, so eight units run before the next reading, which shows 20 ms pass; one more unit, and 40 ms
    // with 20 more to come no longer fit 50: ten units, five of them triggers. With an allowance of 4 ms only
    // three units fit after the first, each counted a millisecond: four units, two of them triggers.
    for (const Case& c : {Case{4, 0.05, 0.2 + 5 * 0.1}, Case{4, 0.004, 0.2 + 2 * 0.1}}) {
        SCOPED_TRACE(c.allowance);
        platform::Clock::use(std::make_shared<LateClock>(c.stillReadings, 20));
        const SixDoorsRun run = runSixDoors(c.allowance);
        platform::Clock::use(nullptr);
        EXPECT_NEAR(run.progressAfterSecondCall, c.progressAfterSecondCall, 1e-9);
        EXPECT_EQ(run.readies, 1);
        EXPECT_EQ(run.instances, 6u);
    }
}

} // namespace
} // namespace quorvent::standard::scripts::parser
