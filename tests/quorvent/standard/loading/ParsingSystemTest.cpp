/*
 * Checks how the parsing system shares one time allowance per frame among its parsers. Parsers are
 * called in the order they were added; each is told how many seconds remain, and the walk ends
 * once the remainder is negative. A virtual clock, advanced by the parsers themselves, makes the
 * spent time exact. Finished parsers lose their component and mark their entity's progress as
 * finished.
 */
#include "quorvent/standard/loading/ParsingSystem.h"

#include "quorvent/assets/parser/IParser.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/loading/components/Parser.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::loading {
namespace {

using components::Parser;
using components::Progress;
using core::entity::Entity;

// Finishes after a number of parse calls; each call takes `costMs` of the virtual clock.
class StepParser : public assets::parser::IParser {
public:
    StepParser(int steps, double costMs, testsupport::ScopedVirtualClock& clock)
        : m_steps(steps), m_costMs(costMs), m_clock(clock) {}

    // Keeps the allowance it was given and then spends its cost on the clock, which is how the
    // system comes to see time pass during the call.
    void parse(double seconds) override {
        budgets.push_back(seconds);
        m_clock->advance(m_costMs);
        --m_steps;
    }
    // A parser made with 0 steps is finished before its first call.
    bool isFinished() const override { return m_steps <= 0; }
    double getProgress() const override { return progress; }

    std::vector<double> budgets;
    double progress = 0.5;

private:
    int m_steps;
    double m_costMs;
    testsupport::ScopedVirtualClock& m_clock;
};

class ParsingSystemTest : public ::testing::Test {
protected:
    // The fixture owns the system, so the destructor must unregister it before engine and system
    // go away.
    ParsingSystemTest() { engine.addSystem(system, 11); }
    ~ParsingSystemTest() override { engine.removeSystem(system); }

    std::shared_ptr<StepParser> addParsing(const std::string& name, int steps, double costMs, bool ready = true) {
        auto parser = std::make_shared<StepParser>(steps, costMs, clock);
        auto entity = std::make_shared<Entity>(name);
        entity->add(std::make_shared<Parser>(parser, ready));
        entity->add(std::make_shared<Progress>());
        engine.addEntity(entity);
        entities.push_back(entity);
        return parser;
    }

    // Declared first because the parsers kept alive through `entities` hold a reference to it.
    testsupport::ScopedVirtualClock clock;
    testsupport::RecordingLog log;
    core::Engine engine;
    ParsingSystem system;
    std::vector<std::shared_ptr<Entity>> entities;
};

TEST_F(ParsingSystemTest, LaterParsersGetWhatTheEarlierOnesLeftAndTheWalkStopsOnceItIsSpent) {
    auto first = addParsing("first", 5, 20);
    auto second = addParsing("second", 5, 40);
    auto third = addParsing("third", 5, 1);
    engine.update(0.016);
    // The default allowance is 0.05 s. The first parser spends 20 ms and leaves 0.03 for the
    // second, which spends 40 ms and leaves -0.01, so the third is not called in this frame.
    EXPECT_EQ(first->budgets, std::vector<double>{0.05});
    ASSERT_EQ(second->budgets.size(), 1u);
    EXPECT_NEAR(second->budgets[0], 0.03, 1e-12);
    EXPECT_TRUE(third->budgets.empty());
    EXPECT_DOUBLE_EQ(entities[0]->get<Progress>()->get_progress(), 0.5);
}

TEST_F(ParsingSystemTest, AFinishedParserIsClosedAndLogged) {
    auto parser = addParsing("table_parsing", 1, 0);
    engine.update(0.016);
    EXPECT_TRUE(entities[0]->get<Progress>()->get_finished());
    EXPECT_FALSE(entities[0]->has<Parser>());
    EXPECT_TRUE(log.contains("verbose", "Parsing finished : table_parsing"));
    // The component is gone, so a further update must not call the parser again.
    engine.update(0.016);
    EXPECT_EQ(parser->budgets.size(), 1u);
}

TEST_F(ParsingSystemTest, AParserNotReadyIsSkippedAndOneFinishedWhenReadyIsClosedUnparsed) {
    // A parser that is not ready keeps its component and waits, even though the frame has time
    // left. The second one is ready and has no steps, so it is closed without being called.
    auto waiting = addParsing("waiting", 1, 0, false);
    auto done = addParsing("done", 0, 0);
    engine.update(0.016);
    EXPECT_TRUE(waiting->budgets.empty());
    EXPECT_TRUE(done->budgets.empty());
    EXPECT_TRUE(entities[0]->has<Parser>());
    EXPECT_FALSE(entities[1]->has<Parser>());
}

TEST_F(ParsingSystemTest, TheProgressOfAParserIsClamped) {
    auto parser = addParsing("p", 3, 0);
    // A value of 7 is cut to 1. Reaching 1 does not finish the unit; only the parser's isFinished
    // does.
    parser->progress = 7;
    engine.update(0.016);
    EXPECT_EQ(entities[0]->get<Progress>()->get_progress(), 1);
    EXPECT_FALSE(entities[0]->get<Progress>()->get_finished());
}

TEST_F(ParsingSystemTest, AllowancesAtTheEdges) {
    struct Case {
        double allowance;
        double costMs;
        // Parsers called in the first frame, of three.
        std::size_t called;
    };
    // The walk stops on a remainder below zero, not at zero. An allowance of 0 with free calls
    // reaches the three parsers, while a cost of 1 ms stops after the first. Even with -1 the
    // first parser is called, so parsing advances in every frame. With NaN the three parsers are
    // called too.
    for (const Case& c : std::vector<Case>{{0, 0, 3}, {0, 1, 1}, {-1, 0, 1}, {NAN, 10, 3}}) {
        // Parsers of the previous case still have steps left and would otherwise take part in this
        // one.
        engine.removeAllEntities();
        entities.clear();
        system.setAllowedParseTime(c.allowance);
        std::vector<std::shared_ptr<StepParser>> parsers{addParsing("a", 5, c.costMs), addParsing("b", 5, c.costMs),
                                                         addParsing("c", 5, c.costMs)};
        engine.update(0.016);
        std::size_t called = 0;
        for (const auto& parser : parsers) {
            called += parser->budgets.size();
        }
        EXPECT_EQ(called, c.called) << c.allowance << " " << c.costMs;
        if (c.allowance == 0) {
            EXPECT_EQ(parsers[0]->budgets, std::vector<double>{0});
        }
    }
}

TEST_F(ParsingSystemTest, AReadyComponentWithoutWorkIsClosed) {
    auto entity = std::make_shared<Entity>("empty");
    // A null parser marked as ready counts as finished, so the entity does not hold up the loading
    // screen for good.
    entity->add(std::make_shared<Parser>(nullptr, true));
    entity->add(std::make_shared<Progress>());
    engine.addEntity(entity);
    engine.update(0.016);
    EXPECT_TRUE(entity->get<Progress>()->get_finished());
}

} // namespace
} // namespace quorvent::standard::loading
