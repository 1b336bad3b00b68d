#include "game/dialog/DialogSequence.h"

#include "game/dialog/Replique.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using dialog::DialogSequence;
using dialog::Replique;

std::shared_ptr<DialogSequence::Repliques> lines(std::vector<Replique> repliques) {
    auto list = std::make_shared<DialogSequence::Repliques>();
    for (auto& replique : repliques) {
        list->push_back(std::make_shared<Replique>(std::move(replique)));
    }
    return list;
}

TEST(DialogSequence, WalksItsLinesInOrderThenStaysSpentUntilReset) {
    DialogSequence sequence(lines({{"Guard", "Halt!"}, {"Avatar", "Hello."}}));
    EXPECT_EQ(sequence.getCurrentReplique(), nullptr);
    const auto first = sequence.goToNextReplique();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sentence, "Halt!");
    EXPECT_EQ(sequence.getCurrentReplique(), first);
    const auto second = sequence.goToNextReplique();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->entityName, "avatar");
    for (int spent = 0; spent < 3; ++spent) {
        EXPECT_EQ(sequence.goToNextReplique(), nullptr);
        EXPECT_EQ(sequence.getCurrentReplique(), nullptr);
    }
    sequence.reset();
    EXPECT_EQ(sequence.goToNextReplique(), first);
}

TEST(DialogSequence, WithoutLinesThereIsNothingToSay) {
    DialogSequence empty(lines({}));
    EXPECT_EQ(empty.goToNextReplique(), nullptr);
    DialogSequence none(nullptr);
    EXPECT_EQ(none.goToNextReplique(), nullptr);
    EXPECT_EQ(none.getCurrentReplique(), nullptr);
}

// The sequence walks the caller's list itself, not a copy.
TEST(DialogSequence, SharesTheListItWasGiven) {
    auto list = lines({{"guard", "One."}});
    DialogSequence sequence(list);
    list->push_back(std::make_shared<Replique>("guard", "Two."));
    sequence.goToNextReplique();
    ASSERT_NE(sequence.goToNextReplique(), nullptr);
    EXPECT_EQ(sequence.getCurrentReplique()->sentence, "Two.");
}

TEST(Replique, KeepsTheSpeakerLowerCasedAndTheSentenceAsItIs) {
    const Replique line("GuArD", "Who GOES there?");
    EXPECT_EQ(line.entityName, "guard");
    EXPECT_EQ(line.sentence, "Who GOES there?");
    // Every letter has its case, not only ASCII ones.
    EXPECT_EQ(Replique("ÉLODIE", "Ça VA ?").entityName, "élodie");
    EXPECT_EQ(Replique("ÉLODIE", "Ça VA ?").sentence, "Ça VA ?");
}

} // namespace
