/*
 * Runs the container actions with recording child steps and checks which children start, in what
 * order, and when the container itself completes. A child either completes at once or waits for
 * finish, and its starts and completions are written to a shared journal, while watched counts the
 * completions of containers. The two loop containers have a second source of control: after a pass
 * of instant children they leave the next pass to the next frame of the main loop, which the tests
 * advance by hand with runFrame. Stopping, empty or missing inputs and rings of containers are
 * covered as well.
 */
#include "quorvent/scripts/actions/container/ActionReference.h"
#include "quorvent/scripts/actions/container/DoAllNow.h"
#include "quorvent/scripts/actions/container/DoAllSequentially.h"
#include "quorvent/scripts/actions/container/DoLoop.h"
#include "quorvent/scripts/actions/container/DoRandomly.h"
#include "quorvent/scripts/actions/container/DoWhile.h"
#include "quorvent/scripts/actions/container/IfThenElse.h"
#include "quorvent/scripts/actions/standard/ChangeBoolValue.h"
#include "quorvent/scripts/actions/standard/ChangeIntValue.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionBool/operators/IntInferior.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionInt/operators/IntAdd.h"
#include "support/RecordingLog.h"
#include "support/ScopedRandom.h"
#include "support/ScopedVirtualClock.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::scripts::actions::container {
namespace {

using testsupport::scripts::made;
using testsupport::scripts::Step;
using Children = ScriptValue::Array;

class ContainersTest : public ::testing::Test {
protected:
    // An instant step completes inside its own start, any other one when the test calls finish.
    // Both are entered in the journal, so their order can be compared across children.
    std::shared_ptr<Step> step(const std::string& label, bool instant = true) {
        auto action = std::make_shared<Step>(label, instant);
        journal.record(*action);
        return action;
    }
    // Counts the container's completions. (The journal is not given containers with conditions: the
    // records of their steps read them.)
    template <class Container>
    std::shared_ptr<Container> watched(std::shared_ptr<Container> container) {
        // The listener keeps a pointer to the fixture, so a watched container must not run after
        // the fixture is gone.
        container->completed.add([this] { ++completions; });
        return container;
    }

    testsupport::RecordingLog log;
    testsupport::ScopedVirtualClock clock;
    platform::MainLoop loop;
    testsupport::scripts::StepJournal journal;
    int completions = 0;
};

TEST_F(ContainersTest, EmptyCollectionsCompleteAtOnceWithoutReadingTheirCondition) {
    // The condition would hold for ever, so a while loop that read it with no children to run
    // could go on without end. Zero reads show that the empty list is noticed first.
    const auto condition = std::make_shared<testsupport::scripts::CountedTruth>(true);
    const std::shared_ptr<ActionsCollection> collections[] = {
        watched(made<DoAllNow>(Children{})),           watched(made<DoAllSequentially>(Children{})),
        watched(made<DoRandomly>(Children{})),         watched(made<DoLoop>(Children{})),
        watched(made<DoWhile>(condition, Children{})),
    };
    for (const auto& collection : collections) {
        collection->execute();
    }
    EXPECT_EQ(completions, 5);
    EXPECT_EQ(condition->reads, 0);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ContainersTest, ASequenceStartsTheNextChildInsideTheCompletionOfThePrevious) {
    const auto a = step("A", false);
    const auto b = step("B");
    const auto sequence = watched(made<DoAllSequentially>(Children{a, b}));
    journal.record(*sequence);
    sequence->execute();
    EXPECT_EQ(completions, 0);
    a->finish();

    EXPECT_EQ(completions, 1);
    // The records are nested like the calls. The completion of A starts B, the completion of B
    // completes the sequence, and only then are B and A themselves recorded as complete, from the
    // inside out.
    EXPECT_EQ(journal.steps, (std::vector<std::string>{"ActionsCollection start", "A start", "B start",
                                                       "ActionsCollection complete", "B complete", "A complete"}));

    // A second run starts again with the first child.
    sequence->execute();
    // A is waiting again in this second run, so B has not been started a second time.
    EXPECT_EQ(a->runs, 2);
    EXPECT_EQ(b->runs, 1);
}

TEST_F(ContainersTest, AllNowCompletesWithTheLastChildWhateverTheOrder) {
    const auto a = step("A", false);
    const auto b = step("B", false);
    const auto c = step("C");
    const auto all = watched(made<DoAllNow>(Children{a, b, c}));
    // C completes during this call, which leaves A and B open. They are then finished in the
    // reverse of their list order to show that the number of completions counts, not their order.
    all->execute();
    EXPECT_EQ(a->runs + b->runs + c->runs, 3);
    b->finish();
    EXPECT_EQ(completions, 0);
    a->finish();
    EXPECT_EQ(completions, 1);
}

TEST_F(ContainersTest, ALoopCompletesOnceItsFirstChildStartedAndGoesOnInACircle) {
    const auto a = step("A", false);
    const auto b = step("B", false);
    const auto circle = watched(std::make_shared<DoLoop>(loop));
    circle->setParameter(0, Children{a, b});
    journal.record(*circle);
    circle->execute();
    // A loop never ends by itself, so it completes as soon as its first child has started. That
    // lets whatever follows the loop go on, and later passes do not complete it again.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(journal.steps,
              (std::vector<std::string>{"ActionsCollection start", "A start", "ActionsCollection complete"}));
    a->finish();
    // Finishing B starts A again without any frame being run. Children finished from outside wrap
    // around at once, unlike the instant ones in the tests below.
    b->finish();
    a->finish();
    EXPECT_EQ(a->runs, 2);
    EXPECT_EQ(b->runs, 2);
    EXPECT_EQ(completions, 1);
}

// Keeps the stack address of each of its runs.
class StackProbe : public Action {
public:
    StackProbe() : Action("StackProbe") {}
    std::vector<std::uintptr_t> frames;

protected:
    void executeSpecific() override {
        // Gives the address of this function's own stack frame. It is kept as an integer so that
        // addresses of different runs can be compared.
        frames.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
        completed.dispatch();
    }
};

// Large enough to expose a loop that calls itself for each pass: even 16 bytes left on the stack
// by each one would add up to about 1.6 MB.
constexpr std::size_t manyPasses = 100000;

// Runs the frames of passes 2 .. manyPasses of a loop whose first pass ran at once, and checks that each frame
// ran one pass at the same depth of the stack.
void expectOnePassAFrameOnAFlatStack(platform::MainLoop& loop, const StackProbe& probe) {
    // The first pass must already have run inside execute. A failed ASSERT leaves only this
    // helper, so the calling test goes on after it.
    ASSERT_EQ(probe.frames.size(), 1u);
    for (std::size_t frame = 1; frame < manyPasses; ++frame) {
        loop.runFrame();
    }
    ASSERT_EQ(probe.frames.size(), manyPasses);
    // The first entry is skipped because that pass was started by execute and not by a frame, so
    // its depth is not comparable.
    const auto [low, high] = std::minmax_element(probe.frames.begin() + 1, probe.frames.end());
    // The limit of 16 KiB allows for small differences between frames and is still far below what
    // stacked passes would use.
    EXPECT_LT(*high - *low, 16u * 1024u);
}

TEST_F(ContainersTest, ALoopOfInstantChildrenRunsOnePassAFrameWithoutGrowingTheStack) {
    const auto probe = std::make_shared<StackProbe>();
    const auto circle = watched(std::make_shared<DoLoop>(loop));
    // The second child is made directly and not through step, so that 100000 passes do not fill
    // the journal.
    circle->setParameter(0, Children{probe, std::make_shared<Step>("B")});
    circle->execute();
    EXPECT_EQ(completions, 1);
    expectOnePassAFrameOnAFlatStack(loop, *probe);
    EXPECT_EQ(completions, 1);
}

TEST_F(ContainersTest, AWhileLoopOfInstantChildrenRunsOnePassAFrameWithoutGrowingTheStack) {
    const auto probe = std::make_shared<StackProbe>();
    const auto holds = made<functionBool::BoolValue>("true");
    const auto loopWhile = watched(std::make_shared<DoWhile>(loop));
    loopWhile->setParameter(0, holds);
    loopWhile->setParameter(1, Children{probe, std::make_shared<Step>("B")});
    loopWhile->execute();
    expectOnePassAFrameOnAFlatStack(loop, *probe);
    // Unlike the endless loop, a while loop has not completed as long as its condition holds.
    EXPECT_EQ(completions, 0);

    // The pass already put off to the next frame still runs; the condition ends the loop after it.
    holds->setValue(false);
    loop.runFrame();
    // A second frame shows that no further pass was queued after the condition had turned false.
    loop.runFrame();
    EXPECT_EQ(probe->frames.size(), manyPasses + 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ContainersTest, AWhileLoopOfInstantChildrenTestsItsConditionAfterEachPassAFrame) {
    // counter < 3, with a child that adds one to the counter.
    const auto counter = made<functionInt::IntValue>("0");
    const auto add = made<standard::ChangeIntValue>(
        counter, made<functionInt::operators::IntAdd>(counter, made<functionInt::IntValue>("1")));
    const auto loopWhile = watched(std::make_shared<DoWhile>(loop));
    loopWhile->setParameter(0, made<functionBool::operators::IntInferior>(counter, made<functionInt::IntValue>("3")));
    loopWhile->setParameter(1, Children{add, step("B")});

    // The counter is tested before the first pass, 0 < 3, and that pass makes it 1. The next two
    // frames make it 2 and 3, and as 3 < 3 is false the loop completes within the second of them,
    // without waiting for another.
    loopWhile->execute();
    EXPECT_EQ(counter->toInt(), 1);
    loop.runFrame();
    EXPECT_EQ(counter->toInt(), 2);
    EXPECT_EQ(completions, 0);
    loop.runFrame();
    EXPECT_EQ(counter->toInt(), 3);
    EXPECT_EQ(completions, 1);
    loop.runFrame();
    EXPECT_EQ(counter->toInt(), 3);
}

TEST_F(ContainersTest, AWhileLoopFinishesThePassDuringWhichItsConditionTurnsFalse) {
    const auto holds = std::make_shared<testsupport::scripts::CountedTruth>(true);
    const auto b = step("B");
    const auto loopWhile = watched(std::make_shared<DoWhile>(loop));
    loopWhile->setParameter(0, holds);
    loopWhile->setParameter(
        1, Children{made<standard::ChangeBoolValue>(holds, made<functionBool::BoolValue>("false")), b});
    loopWhile->execute();
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(completions, 1);
    // One read before the pass and one after it. The condition is not read between children, so B
    // still runs after the first child has turned it false.
    EXPECT_EQ(holds->reads, 2);

    // A condition that is false from the start means no pass at all, but the container still
    // completes, so what waits for it is not held up.
    const auto never = watched(made<DoWhile>(made<functionBool::BoolValue>("false"), Children{step("C")}));
    never->execute();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(std::count(journal.steps.begin(), journal.steps.end(), "C start"), 0);
}

TEST_F(ContainersTest, StoppingALoopCancelsItsNextPass) {
    const auto b = step("B");
    const auto circle = watched(std::make_shared<DoLoop>(loop));
    circle->setParameter(0, Children{b});
    circle->execute();
    // The first pass is over and the second is waiting for the next frame. Stopping must take that
    // one back, and it also reaches the child although the child has already completed.
    circle->stop();
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(b->stops, 1);
}

TEST_F(ContainersTest, StoppingACollectionStopsEveryChildStartedOrNot) {
    const auto a = step("A", false);
    const auto b = step("B");
    const auto sequence = made<DoAllSequentially>(Children{a, b});
    sequence->execute();
    sequence->stop();
    EXPECT_TRUE(sequence->isStopping());
    EXPECT_EQ(a->stops, 1);
    // B has not run yet but is stopped all the same: the collection does not pick out the child
    // that is active.
    EXPECT_EQ(b->stops, 1);
    EXPECT_EQ(b->runs, 0);
}

TEST_F(ContainersTest, IfThenElseRunsOneBranchAndCompletesWithIt) {
    const auto then = step("Then", false);
    const auto otherwise = step("Else");
    const auto branch = watched(made<IfThenElse>(made<functionBool::BoolValue>("true"), then, otherwise));
    branch->execute();
    EXPECT_EQ(completions, 0);
    then->finish();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(otherwise->runs, 0);

    // Without an else branch a false condition completes at once. The shared "Then" step keeps its
    // earlier single run.
    const auto noElse = watched(made<IfThenElse>(made<functionBool::BoolValue>("false"), then));
    noElse->execute();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(then->runs, 1);

    // Both branches are stopped, including the one that was not chosen.
    branch->stop();
    EXPECT_EQ(then->stops, 1);
    EXPECT_EQ(otherwise->stops, 1);
}

TEST_F(ContainersTest, RandomlyRunsTheDrawnChildAndCompletesWithIt) {
    // With three children each draw is multiplied by 3 and cut to a whole index: 0.5 gives 1 for
    // B, 0.99 gives 2 for C, and 0.0 gives 0 for A.
    const testsupport::ScopedRandom draws({0.5, 0.99, 0.0});
    const auto a = step("A");
    const auto b = step("B", false);
    const auto c = step("C");
    const auto random = watched(made<DoRandomly>(Children{a, b, c}));
    random->execute();
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(completions, 0);
    b->finish();
    EXPECT_EQ(completions, 1);
    random->execute();
    random->execute();
    EXPECT_EQ(c->runs, 1);
    EXPECT_EQ(a->runs, 1);
    EXPECT_EQ(completions, 3);
}

TEST_F(ContainersTest, AReferenceRunsItsActionOrCompletesAtOnceWithoutOne) {
    const auto target = step("Target", false);
    const auto reference = watched(std::make_shared<ActionReference>());
    // Passing the target as parameter 0 does not fill the input m_action, so the run below logs an
    // error and completes without starting it. The target is put in place by setAction further
    // down.
    reference->setParameter(0, target);
    reference->execute();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.contains(
        "error", "Script action \"ActionReference\" has no input m_action, so it completes without effect"));

    reference->setAction(target);
    reference->execute();
    // The reference now waits for its target, so the count stays at 1 until the target finishes.
    EXPECT_EQ(completions, 1);
    target->finish();
    EXPECT_EQ(completions, 2);
    reference->stop();
    EXPECT_EQ(target->stops, 1);
}

// Two rings are tried: a sequence that contains itself, and two containers that contain each
// other. Without a guard either one would start itself until the stack ran out.
TEST_F(ContainersTest, AContainerIsNotStartedAgainInsideItsOwnStart) {
    const auto sequence = std::make_shared<DoAllSequentially>();
    sequence->setParameter(0, Children{sequence});
    const auto a = std::make_shared<DoAllNow>();
    const auto b = made<DoAllNow>(Children{a});
    a->setParameter(0, Children{b});
    for (const auto& ring : {std::shared_ptr<Action>(sequence), std::shared_ptr<Action>(a)}) {
        SCOPED_TRACE(ring->getClassName());
        log.clear();
        ring->execute();
        // Exactly one error: the inner start is refused once and not tried again.
        EXPECT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.contains(
            "error", "Script action \"" + ring->getLogName() + "\" is started again inside its own start: it is not"));
    }
    // Containers that hold each other through shared pointers would never be freed, so the rings
    // are opened by clearing their children.
    sequence->setParameter(0, ScriptValue());
    a->setParameter(0, ScriptValue());

    // A container that has completed may be started again by whoever it completed to.
    log.clear();
    const auto x = step("X");
    const auto inner = made<DoAllSequentially>(Children{x});
    // The same container is listed twice. Its second start comes from within its first completion,
    // while the call of its first start has not returned, so the guard must be lifted before the
    // completion is announced.
    const auto outer = watched(made<DoAllSequentially>(Children{inner, inner}));
    outer->execute();
    EXPECT_EQ(x->runs, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ContainersTest, BadChildrenAreReportedAndLeftOut) {
    const auto a = step("A");
    const auto sequence = watched(made<DoAllSequentially>(Children{nullptr, a}));
    sequence->setNodeId("5");
    // The list is set again now that the node id is known, so that the error carries it.
    sequence->setParameter(0, Children{nullptr, a});
    EXPECT_TRUE(log.contains("error", "Script action \"ActionsCollection:5\" has no child at 0: it is left out"));
    sequence->execute();
    // A single run also shows that setting the list again replaces the old one. Had the children
    // been added to it, A would have run twice.
    EXPECT_EQ(a->runs, 1);
    EXPECT_EQ(completions, 1);

    // A child of the wrong kind, or something that is not a list, throws. A missing child or a
    // parameter index too many is only logged.
    EXPECT_THROW(made<DoAllNow>(Children{made<functionBool::BoolValue>("true")}), std::invalid_argument);
    EXPECT_THROW(made<DoAllNow>("A"), std::invalid_argument);
    made<DoAllNow>(Children{}, Children{});
    EXPECT_TRUE(
        log.contains("error", "Action ActionsCollection.setParameter() => invalid index \"1\" --- value \"[]\"."));

    // A list that was not set differs from an empty one: both complete at once, but only the
    // missing list is logged as an error.
    const auto unset = watched(std::make_shared<DoAllSequentially>());
    unset->execute();
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(log.contains(
        "error", "Script action \"ActionsCollection\" has no input m_actions, so it completes without effect"));
}

} // namespace
} // namespace quorvent::scripts::actions::container
