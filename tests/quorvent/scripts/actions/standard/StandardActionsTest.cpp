/*
 * Runs the standard script actions and checks what they change, what they log and when they report
 * completion. A test sets an action's inputs, attaches a counter to its completed signal and calls
 * execute(). A Wait with a delay set completes from a later frame of the main loop, while the
 * other actions complete inside that call. The fixture moves a virtual clock by hand, so delays do
 * not depend on real time. An action with a missing input logs an error and still completes.
 */
#include "quorvent/scripts/actions/container/DoAllSequentially.h"
#include "quorvent/scripts/actions/standard/Abort.h"
#include "quorvent/scripts/actions/standard/ChangeBoolValue.h"
#include "quorvent/scripts/actions/standard/ChangeFloatValue.h"
#include "quorvent/scripts/actions/standard/ChangeIntValue.h"
#include "quorvent/scripts/actions/standard/ChangePointValue.h"
#include "quorvent/scripts/actions/standard/ChangeStringValue.h"
#include "quorvent/scripts/actions/standard/Empty.h"
#include "quorvent/scripts/actions/standard/Trace.h"
#include "quorvent/scripts/actions/standard/Wait.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionInt/functions/GetIntGameParameter.h"
#include "quorvent/scripts/functionPoint/PointValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/scripts/functionString/functions/GetStringGameParameter.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RecordingLog.h"
#include "support/ScopedVirtualClock.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace quorvent::scripts::actions::standard {
namespace {

using testsupport::scripts::made;
constexpr auto number = testsupport::scripts::numberValue;

// Counts the completions of an action.
struct Completions {
    explicit Completions(Action& action) {
        // The listener holds this object's address and is not removed here, so a counter must not
        // be copied or moved and must still exist whenever its action completes.
        action.completed.add([this] { ++count; });
    }
    int count = 0;
};

// GoogleTest builds a new fixture object for every TEST_F, so log, clock and loop are not shared
// between tests.
class StandardActionsTest : public ::testing::Test {
protected:
    // Frames of the test's loop every 10 ms of the virtual clock, up to the time given.
    void runUntil(double ms) {
        // The time is absolute, not a duration: from 990, runUntil(1010) steps to 1000 and then
        // 1010. The clock moves before the frame runs, so the last frame sees a time of at least
        // ms. A time already reached runs no frame.
        while (clock->getTimer() < ms) {
            clock->waitUntil(clock->getTimer() + 10);
            loop.runFrame();
        }
    }
    // A delay ends in a frame of this fixture's loop, so a test has to run frames after execute()
    // to see the completion.
    std::shared_ptr<Wait> wait(double ms) {
        auto action = std::make_shared<Wait>(loop);
        action->setParameter(0, number(ms));
        return action;
    }

    testsupport::RecordingLog log;
    testsupport::ScopedVirtualClock clock;
    // Declared after the clock, so the loop is built once the virtual clock is in place and is
    // destroyed before it.
    platform::MainLoop loop;
};

TEST_F(StandardActionsTest, EmptyCompletesInsideItsExecute) {
    Empty empty;
    const Completions done(empty);
    empty.execute();
    EXPECT_EQ(done.count, 1);

    // Both children complete synchronously, so the sequence also finishes within its own
    // execute(), and it reports once rather than once per child.
    const auto sequence =
        made<container::DoAllSequentially>(ScriptValue::Array{std::make_shared<Empty>(), std::make_shared<Empty>()});
    const Completions sequenceDone(*sequence);
    sequence->execute();
    EXPECT_EQ(sequenceDone.count, 1);

    // Empty has no inputs, so even index 0 is refused; the refusal is logged and does not throw.
    empty.setParameter(0, "x");
    EXPECT_TRUE(log.contains("error", "Action Empty.setParameter() => invalid index \"0\" --- value \"x\"."));
}

TEST_F(StandardActionsTest, TraceLogsTheTextsOfItsValues) {
    // The texts are joined without a separator: hello, 3, null, 2.5 and (1,2) give
    // hello3null2.5(1,2).
    const auto trace =
        made<Trace>(ScriptValue::Array{made<functionString::StringValue>("hello"), made<functionInt::IntValue>("3"),
                                       nullptr, 2.5, made<functionPoint::PointValue>("1;2")});
    const Completions done(*trace);
    trace->execute();
    made<Trace>(ScriptValue::Array{})->execute();
    // Still 1, because the second trace is a separate action that this counter does not listen to.
    EXPECT_EQ(done.count, 1);
    // An assertion that ends the test, because front() below needs an entry to exist.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.contains("verbose", "trace script : hello3null2.5(1,2)"));
    EXPECT_TRUE(log.contains("verbose", "trace script : "));
    EXPECT_EQ(log.entries().front().flag1, "script");

    // An array that was never set is an error, unlike the empty array above, which logs an empty
    // trace.
    Trace unset;
    unset.execute();
    EXPECT_TRUE(log.contains("error", "Script action \"Trace\" has no input m_args, so it completes without effect"));
}

TEST_F(StandardActionsTest, ATraceTakesOverTheArrayItIsGivenAndRefusesAnyOtherValue) {
    Trace trace;
    trace.takeParameter(0, ScriptValue::Array{made<functionString::StringValue>("taken"), 1});
    trace.execute();
    EXPECT_TRUE(log.contains("verbose", "trace script : taken1"));
    EXPECT_THROW(trace.takeParameter(0, ScriptValue("text")), std::invalid_argument);
    // Null is accepted and clears the input, so the next run reports it as missing; a text, by
    // contrast, throws.
    trace.takeParameter(0, nullptr);
    trace.execute();
    EXPECT_TRUE(log.contains("error", "Script action \"Trace\" has no input m_args, so it completes without effect"));
}

TEST_F(StandardActionsTest, ChangesSetTheirVariablesByTheStrictReadings) {
    ::quorvent::standard::file::configuration::Parameters::initGlobal();
    ::quorvent::standard::file::configuration::Parameters::global()->init("huge=4294967301\nhex=0x1F\n");
    // The integer keeps the low 32 bits of what is configured: 4294967301 is 4294967296 + 5 and
    // gives 5. The 0x prefix is read as hexadecimal, so 0x1F gives 31.
    const auto integer = made<functionInt::IntValue>("1");
    const auto read = [](const char* name) {
        return made<functionInt::functions::GetIntGameParameter>(made<functionString::StringValue>(name));
    };
    made<ChangeIntValue>(integer, read("huge"))->execute();
    EXPECT_EQ(integer->toInt(), 5);
    made<ChangeIntValue>(integer, read("hex"))->execute();
    EXPECT_EQ(integer->toInt(), 31);

    const auto decimal = made<functionFloat::FloatValue>("1");
    made<ChangeFloatValue>(decimal, number(-2.5))->execute();
    EXPECT_EQ(decimal->toFloat(), -2.5);

    const auto truth = made<functionBool::BoolValue>("false");
    made<ChangeBoolValue>(truth, made<functionBool::BoolValue>("true"))->execute();
    EXPECT_TRUE(truth->toBool());

    const auto text = made<functionString::StringValue>("a");
    // A StringValue without a text is a valid source: the null is copied to the target, not
    // treated as a missing input.
    made<ChangeStringValue>(text, std::make_shared<functionString::StringValue>())->execute();
    EXPECT_TRUE(text->getValue().isNull());

    const auto point = made<functionPoint::PointValue>("1;2");
    // Taken before the change to show that the action writes into the existing point: whoever
    // already holds it sees (7,8) afterwards.
    const auto earlier = point->getValue().asPoint();
    made<ChangePointValue>(point, made<functionPoint::PointValue>("7;8"))->execute();
    EXPECT_EQ(earlier->toString(), "(7,8)");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(StandardActionsTest, AChangeWithoutItsInputsOrWithoutAPointCompletesUnchanged) {
    const auto integer = made<functionInt::IntValue>("4");
    // Sets just the target and leaves the new value out. The node id given next becomes the suffix
    // :8 of the name in the log.
    const auto change = made<ChangeIntValue>(integer);
    change->setNodeId("8");
    const Completions done(*change);
    change->execute();
    EXPECT_EQ(done.count, 1);
    EXPECT_EQ(integer->toInt(), 4);
    EXPECT_TRUE(log.contains(
        "error", "Script action \"ChangeIntValue:8\" has no input m_newValue, so it completes without effect"));

    const auto point = made<functionPoint::PointValue>("1;2");
    // Here the input is set but yields null, which has its own message; the target keeps its
    // coordinates.
    made<ChangePointValue>(point, std::make_shared<functionPoint::PointValue>())->execute();
    EXPECT_EQ(point->toString(), "(1,2)");
    EXPECT_TRUE(
        log.contains("error", "Script action \"ChangePointValue\" got no point but \"null\", so it changes nothing"));
    // A target of the wrong kind is rejected while the action is being built, before any
    // execute().
    EXPECT_THROW(made<ChangeIntValue>(made<functionFloat::FloatValue>("1")), std::invalid_argument);
}

TEST_F(StandardActionsTest, WaitCompletesOnceItsDelayHasPassedNeverInsideExecute) {
    const auto oneSecond = wait(1000);
    const Completions done(*oneSecond);
    oneSecond->execute();
    // The last frame runs at 990, 10 ms short of the delay, so the wait must still be pending.
    runUntil(990);
    EXPECT_EQ(done.count, 0);
    runUntil(1010);
    EXPECT_EQ(done.count, 1);
    EXPECT_TRUE(oneSecond->isDone());

    const auto none = wait(0);
    const Completions noneDone(*none);
    none->execute();
    EXPECT_EQ(noneDone.count, 0);
    // The clock has not moved since execute(). A wait of 0 ms needs one frame, not more time.
    loop.runFrame();
    EXPECT_EQ(noneDone.count, 1);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(StandardActionsTest, RunningARunningWaitStartsItAfreshAndItCompletesOnce) {
    const auto second = wait(1000);
    const Completions done(*second);
    second->execute();
    runUntil(500);
    // The restart at 500 moves the end from 1000 to 1500, so nothing may complete by 1400. By 3000
    // both ends have passed, and a count of 1 shows that the first run was dropped.
    second->execute();
    runUntil(1400);
    EXPECT_EQ(done.count, 0);
    runUntil(3000);
    EXPECT_EQ(done.count, 1);
}

TEST_F(StandardActionsTest, AStoppedWaitIsDoneButNeverCompletes) {
    const auto second = wait(1000);
    const Completions done(*second);
    // Stopping a wait that has not been started does not mark it as done; the same call after
    // execute() does.
    second->stop();
    EXPECT_FALSE(second->isDone());
    second->execute();
    second->stop();
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(second->isStopping());
    runUntil(2000);
    EXPECT_EQ(done.count, 0);
}

TEST_F(StandardActionsTest, AbortStopsARunningWaitAndCompletesAtOnce) {
    const auto second = wait(1000);
    const Completions waitDone(*second);
    second->execute();
    // Abort takes the action to stop as its input. It completes inside execute(), while its target
    // becomes done without ever reporting completion.
    const auto abort = made<Abort>(second);
    const Completions abortDone(*abort);
    abort->execute();
    EXPECT_EQ(abortDone.count, 1);
    runUntil(2000);
    EXPECT_EQ(waitDone.count, 0);
    EXPECT_TRUE(second->isDone());

    // A stopped Abort completes too: a container stopping its children does not wait for it.
    Abort stopped;
    const Completions stoppedDone(stopped);
    stopped.stop();
    EXPECT_EQ(stoppedDone.count, 1);
}

TEST_F(StandardActionsTest, AWaitWithoutATimeIsLogged) {
    // A negative delay is reduced to 0 with a warning, so the wait still takes one frame to
    // complete.
    const auto never = wait(-5);
    never->setNodeId("2");
    const Completions done(*never);
    never->execute();
    EXPECT_TRUE(log.contains("warning", "Script action \"Wait:2\" cannot wait -5 ms, so it waits 0 ms"));
    loop.runFrame();
    EXPECT_EQ(done.count, 1);

    Wait unset(loop);
    const Completions unsetDone(unset);
    // Without a delay input the wait completes inside execute(), with no frame run, unlike a wait
    // of 0 ms.
    unset.execute();
    EXPECT_EQ(unsetDone.count, 1);
    EXPECT_TRUE(log.contains("error", "Script action \"Wait\" has no input m_delay, so it completes without effect"));
}

} // namespace
} // namespace quorvent::scripts::actions::standard
