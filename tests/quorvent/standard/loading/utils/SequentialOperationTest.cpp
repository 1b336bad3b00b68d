/*
 * Drives a sequence that hands its items to a callback one at a time and moves on when
 * itemFinished is dispatched. The fixture records each started item and counts completions, so a
 * test decides when an item ends. The last two tests dispatch itemFinished from within the
 * callback instead, which exercises re-entry into the sequence.
 */
#include "quorvent/standard/loading/utils/SequentialOperation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::loading::utils {
namespace {

// Items whose work ends when the test says so.
class Steps : public ::testing::Test {
protected:
    // The callback writes to started, a member constructed after sequence, so it must not run
    // before start() is called.
    explicit Steps(std::vector<std::string> items = {"a", "b", "c"})
        : sequence(std::move(items), [this](const std::string& item) { started.push_back(item); }) {
        sequence.completed.add([this] { ++completions; });
    }

    // Dereferences actualItem, so it is valid only while an item is running; after the last item
    // or before start() there is none.
    void finish(bool success = true) { sequence.itemFinished.dispatch(*sequence.actualItem, success); }

    SequentialOperation_String sequence;
    std::vector<std::string> started;
    int completions = 0;
};

TEST_F(Steps, ItemsRunOneAtATimeWhateverTheirOutcome) {
    // With no current item the position counts as -1, which over three items gives -1/3; the first
    // item running gives 0/3.
    EXPECT_DOUBLE_EQ(sequence.getProgress(), -1.0 / 3);
    sequence.start();
    EXPECT_TRUE(sequence.inProgress);
    EXPECT_EQ(started, std::vector<std::string>{"a"});
    EXPECT_DOUBLE_EQ(sequence.getProgress(), 0);
    // A failed item still hands over to the next one, so "b" starts.
    finish(false);
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*sequence.actualItem, "b");
    finish();
    finish();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sequence.allFinished);
    EXPECT_FALSE(sequence.inProgress);
    EXPECT_FALSE(sequence.actualItem);
    EXPECT_DOUBLE_EQ(sequence.getProgress(), -1.0 / 3);
}

TEST_F(Steps, ASecondStartWhileRunningChangesNothing) {
    sequence.start();
    sequence.start();
    EXPECT_EQ(started, std::vector<std::string>{"a"});
}

TEST_F(Steps, StopAbandonsSilentlyAndStartBeginsAgain) {
    sequence.start();
    finish();
    sequence.stop();
    EXPECT_FALSE(sequence.inProgress);
    EXPECT_FALSE(sequence.allFinished);
    // An item ending after the stop moves nothing.
    sequence.itemFinished.dispatch("b", true);
    EXPECT_EQ(started.size(), 2u);
    // The stop came while "b" was running, yet the new run begins at "a" instead of resuming.
    sequence.start();
    EXPECT_EQ(started.back(), "a");
    EXPECT_EQ(completions, 0);
}

TEST_F(Steps, AFinishedSequenceRunsTheWholeListAgain) {
    sequence.start();
    finish();
    finish();
    finish();
    sequence.start();
    // Three starts from the first run and one from the second.
    EXPECT_EQ(started.size(), 4u);
    EXPECT_EQ(started.back(), "a");
    EXPECT_FALSE(sequence.allFinished);
}

class NoSteps : public Steps {
protected:
    NoSteps() : Steps({}) {}
};

TEST_F(NoSteps, AnEmptyListCompletesAtOnce) {
    sequence.start();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sequence.allFinished);
    // There is no item count to divide by, so an empty list reports 1 here, unlike the negative
    // value of a finished list with items.
    EXPECT_DOUBLE_EQ(sequence.getProgress(), 1);
}

// Items ending inside their operation, as items the cache refuses do: a long list runs in order without
// nesting a call per item.
TEST(SequentialOperation, ItemsThatEndInsideTheirOperationRunInOrderWithoutNesting) {
    std::vector<int> items(15000);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = static_cast<int>(i);
    }
    std::vector<int> seen;
    int depth = 0;
    int deepest = 0;
    SequentialOperation<int>* self = nullptr;
    SequentialOperation<int> sequence(items, [&](const int& item) {
        // If a dispatch started the next item directly, depth would climb with each item, up to
        // 15000; a deepest of 1 shows each callback returns before the next begins.
        deepest = std::max(deepest, ++depth);
        seen.push_back(item);
        self->itemFinished.dispatch(item, true);
        --depth;
    });
    // Must be set before start(), because the callback dereferences self for the first item.
    self = &sequence;
    int completions = 0;
    sequence.completed.add([&completions] { ++completions; });
    sequence.start();
    EXPECT_EQ(seen, items);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sequence.allFinished);
}

TEST(SequentialOperation, ACompletedListenerMayStartAgainOrDropTheSequence) {
    std::vector<std::string> seen;
    std::unique_ptr<SequentialOperation_String> sequence;
    sequence =
        std::make_unique<SequentialOperation_String>(std::vector<std::string>{"a", "b"}, [&](const std::string& item) {
            seen.push_back(item);
            sequence->itemFinished.dispatch(item, true);
        });
    int completions = 0;
    sequence->completed.add([&] {
        // The first completion restarts the sequence from inside its own notification, giving "a",
        // "b" a second time. The second destroys it there, so the calls still unwinding must not
        // touch its members afterwards.
        if (++completions == 1) {
            sequence->start();
        } else {
            sequence.reset();
        }
    });
    sequence->start();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(sequence, nullptr);
}

} // namespace
} // namespace quorvent::standard::loading::utils
