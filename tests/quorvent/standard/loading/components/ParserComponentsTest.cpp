/*
 * Checks the progress value of a loading unit and the two parsers that wait on signals before they
 * become ready. The parser tests pass a null first argument and watch only the ready flag, the
 * count of signals still awaited and the listeners left on each signal. Signals are held by shared
 * pointer, so a test can still raise one after its parser is gone.
 */
#include "quorvent/standard/loading/components/DelayedParser.h"
#include "quorvent/standard/loading/components/MultiDelayedParser.h"
#include "quorvent/standard/loading/components/Progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quorvent::standard::loading::components {
namespace {

using signals::Signal0;

TEST(ProgressTest, ProgressStaysWithinZeroAndOne) {
    struct Case {
        double value;
        double stored;
    };
    // NaN fails every ordered comparison, so a clamp made of comparisons alone could let it
    // through; here it must be stored as 0. The other values go to the nearer bound, 1.5 to 1 and
    // -0.2 to 0.
    for (const Case& c : std::vector<Case>{{0.25, 0.25}, {1.5, 1}, {-0.2, 0}, {NAN, 0}, {INFINITY, 1}}) {
        Progress progress;
        EXPECT_EQ(progress.set_progress(c.value), c.stored) << c.value;
        EXPECT_EQ(progress.get_progress(), c.stored) << c.value;
    }
}

TEST(ProgressTest, FinishingSetsTheProgressToOneAndUnfinishingKeepsIt) {
    Progress progress;
    progress.set_progress(0.3);
    progress.set_finished(true);
    EXPECT_EQ(progress.get_progress(), 1);
    progress.set_finished(false);
    EXPECT_FALSE(progress.get_finished());
    EXPECT_EQ(progress.get_progress(), 1);
}

TEST(ProgressTest, InitStartsAFreshUnit) {
    Progress progress;
    progress.set_finished(true);
    progress.init(3.0, false);
    EXPECT_EQ(progress.weight, 3.0);
    EXPECT_FALSE(progress.removeOnComplete);
    EXPECT_FALSE(progress.get_finished());
    EXPECT_EQ(progress.get_progress(), 0);
}

TEST(DelayedParserTest, BecomesReadyWhenItsSignalIsRaised) {
    auto signal = std::make_shared<Signal0>();
    DelayedParser parser(nullptr, signal);
    EXPECT_FALSE(parser.ready);
    signal->dispatch();
    EXPECT_TRUE(parser.ready);
    EXPECT_EQ(signal->numListeners(), 0);
}

TEST(DelayedParserTest, AParserGoneBeforeItsSignalLeavesNothingBehind) {
    auto signal = std::make_shared<Signal0>();
    auto parser = std::make_unique<DelayedParser>(nullptr, signal);
    parser.reset();
    EXPECT_EQ(signal->numListeners(), 0);
    // A listener left behind would be called here on a destroyed parser.
    signal->dispatch();
}

TEST(MultiDelayedParserTest, WaitsForEverySignalOnce) {
    auto first = std::make_shared<Signal0>();
    auto second = std::make_shared<Signal0>();
    MultiDelayedParser parser(nullptr, {first, second});
    EXPECT_EQ(parser.signalsToWait(), 2);
    first->dispatch();
    // The repeat must not count for the second signal: two were awaited, one is still outstanding,
    // so the parser stays unready.
    first->dispatch();
    EXPECT_FALSE(parser.ready);
    second->dispatch();
    EXPECT_TRUE(parser.ready);
}

TEST(MultiDelayedParserTest, AnEmptyListIsReadyAtOnce) {
    MultiDelayedParser parser(nullptr, {});
    EXPECT_TRUE(parser.ready);
    EXPECT_EQ(parser.signalsToWait(), 0);
}

TEST(MultiDelayedParserTest, ASignalListedTwiceIsAwaitedOnce) {
    auto signal = std::make_shared<Signal0>();
    MultiDelayedParser parser(nullptr, {signal, signal});
    EXPECT_EQ(parser.signalsToWait(), 1);
    signal->dispatch();
    EXPECT_TRUE(parser.ready);
}

TEST(MultiDelayedParserTest, AParserGoneBeforeItsSignalsLeavesNothingBehind) {
    auto first = std::make_shared<Signal0>();
    auto second = std::make_shared<Signal0>();
    auto parser = std::make_unique<MultiDelayedParser>(nullptr, std::vector{first, second});
    // One signal is already spent when the parser goes, so its destruction has only the second
    // left to detach from.
    first->dispatch();
    parser.reset();
    EXPECT_EQ(second->numListeners(), 0);
    second->dispatch();
}

} // namespace
} // namespace quorvent::standard::loading::components
